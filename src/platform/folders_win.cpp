// Where the game's files live on Windows: the unpacked game folder keeps
// its pictures and sounds beside the program, and the money file stays in
// the working folder.
#include <windows.h>

#include "folders.h"
#include "win_paths.h"

namespace {
bool IsFolderW(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HoldsAssets(const std::wstring& folder) {
  return IsFolderW(folder + L"gazou") && IsFolderW(folder + L"music");
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}
}  // namespace

std::string InstalledDataFolder() {
  const std::wstring folder = ProgramFolder();
  return folder.empty() ? std::string() : Utf8Path(folder);
}

std::string AssetFolder() {
  if (HoldsAssets(L".\\")) return "";
  const std::wstring folder = ProgramFolder();
  return !folder.empty() && HoldsAssets(folder) ? Utf8Path(folder) : "";
}

// A Windows player keeps the money file in the folder the game runs from.
std::string PlayerDataFolder() { return ""; }

bool SettleWorkingFolder(std::string&) { return true; }
