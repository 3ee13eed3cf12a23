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

// The settings roam with the player's profile.
std::string PlayerSettingsFolder(bool make) {
  wchar_t app_data[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", app_data, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "";
  const std::wstring folder = std::wstring(app_data) + L"\\vermina-saga";
  if (make && !IsFolderW(folder) && !CreateDirectoryW(folder.c_str(), nullptr)) return "";
  return Utf8Path(folder);
}

bool SettleWorkingFolder(std::string&) { return true; }
