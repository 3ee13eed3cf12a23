// Where the game's files live on Windows: the unpacked game folder keeps
// its pictures and sounds beside the program, and the money file stays in
// the working folder.
#include <windows.h>

#include "platform/folders.h"
#include "paths.h"

namespace {
bool IsFolderW(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HoldsAssets(const std::wstring& folder) {
  return IsFolderW(folder + L"gazou") && IsFolderW(folder + L"music");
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
