/*
 * Finds the folders the game uses on POSIX systems. Assets come from the working folder when it
 * holds both asset folders, otherwise from the data folder installed beside the program. Player
 * data and settings go under the XDG base directories, or under HOME when those are unset or
 * relative. SettleWorkingFolder changes into the player data folder unless the current one already
 * holds a save or assets, so later relative paths land there.
 */
#include "platform/folders.h"
#include "program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef VERMINA_DATA_FROM_BIN
#define VERMINA_DATA_FROM_BIN "../share/vermina-saga"
#endif

namespace {
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const char* path) {
  struct stat st;
  // lstat, so a dangling link named Money.dat still counts as present.
  return lstat(path, &st) == 0;
}

// Both folders: a home folder with a "music" folder of its own is not a
// game folder.
bool HoldsAssets(const std::string& folder) {
  return IsFolder(folder + "gazou") && IsFolder(folder + "music");
}

// mkdir -p, private to the player.
bool MakeFolders(const std::string& path) {
  // The search starts at index 1 so a leading '/' gives no empty part: "/a/b" makes "/a", then
  // "/a/b" on the npos pass.
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // An existing non-folder passes mkdir as EEXIST; this check refuses it.
  return IsFolder(path);
}
}  // namespace

std::string InstalledDataFolder() {
  const std::string program = ProgramFolder();
  return program.empty() ? "" : program + VERMINA_DATA_FROM_BIN + "/";
}

std::string AssetFolder() {
  // An empty result means paths stay relative to the working folder.
  if (HoldsAssets("./")) return "";
  const std::string installed = InstalledDataFolder();
  return !installed.empty() && HoldsAssets(installed) ? installed : "";
}

std::string PlayerDataFolder() {
  // Relative values are to be ignored, as the base directory rules say.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && data_home[0] == '/') return std::string(data_home) + "/vermina-saga";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/vermina-saga";
  return "";
}

std::string PlayerSettingsFolder(bool make) {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (config_home && config_home[0] == '/')
    folder = std::string(config_home) + "/vermina-saga";
  else if (home && home[0] == '/')
    folder = std::string(home) + "/.config/vermina-saga";
  if (folder.empty() || (make && !MakeFolders(folder))) return "";
  return folder;
}

bool SettleWorkingFolder(std::string& why) {
  // Keeping the current folder lets a copy played from its own folder keep its saves there.
  if (Exists("Money.dat") || HoldsAssets("./")) return true;
  const std::string folder = PlayerDataFolder();
  if (folder.empty()) {
    why = "neither XDG_DATA_HOME nor HOME names a folder";
    return false;
  }
  if (!MakeFolders(folder) || chdir(folder.c_str()) != 0) {
    why = folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
