// Windows has no IPAGothic: the game ships the file beside the program and
// opens it itself, for this process only, so the text looks the same as
// everywhere else. Failing that, the system's own fixed-pitch Japanese face.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/text/font_face.h"
#include "paths.h"

namespace {
// FreeType reads the face from memory for as long as it is open.
std::vector<unsigned char> face_bytes;

std::wstring FontsFolder() {
  wchar_t windows[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::wstring(windows, n) + L"\\Fonts\\";
}

bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  bytes.clear();
  unsigned char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool ok = !std::ferror(f) && !bytes.empty();
  std::fclose(f);
  return ok;
}

bool HasJapanese(FT_Face face) {
  return FT_Get_Char_Index(face, 0x30A2) != 0 && FT_Get_Char_Index(face, 0x6301) != 0;
}
}  // namespace

const char* const kFontAdvice = "Keep ipag.ttf beside the game's program file.";

bool OpenFontFace(FT_Library library, FT_Face* face) {
  const std::wstring candidates[] = {ProgramFolder() + L"ipag.ttf", L"ipag.ttf",
                                     FontsFolder() + L"msgothic.ttc"};
  for (const std::wstring& path : candidates) {
    if (!ReadWholeFile(path, face_bytes)) continue;
    if (FT_New_Memory_Face(library, face_bytes.data(), FT_Long(face_bytes.size()), 0, face) == 0) {
      if (HasJapanese(*face)) return true;
      FT_Done_Face(*face);
      *face = nullptr;
    }
  }
  face_bytes.clear();
  return false;
}
