/*
 * Maps the game's asset names to paths under AssetFolder with forward slashes, reads them through
 * ReadRegularFile, and names each unusable file on stderr. ReadAssetFile counts files tried and
 * found and records each distinct folder looked in. ReportIfNoAssetFound uses those counts for one
 * summary when nothing was found, and ResetAssetReport clears them for a new session.
 */
#include "asset_files.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/backend.h"
#include "platform/folders.h"
#include "read_file.h"

namespace {
// Every result but kMissing counts as found, so a file that is there but refused still keeps the
// summary from being printed.
int files_tried = 0;
int files_found = 0;
bool summary_given = false;
std::vector<std::string> folders_tried;

// The game names its files relative to the folder that holds gazou/ and
// music/: the working folder, or the one installed with the game.
std::string OnThisSystem(const char* path) {
  // A null path gives the asset folder itself.
  std::string name = AssetFolder() + (path ? path : "");
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

void NoteFolder(const std::string& name) {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::absolute(std::filesystem::path(name).parent_path(), error);
  // When absolute() fails, the raw file name is listed in place of its folder.
  const std::string shown = error ? name : folder.lexically_normal().string();
  // Folders stay in first-seen order, each listed once.
  for (const std::string& known : folders_tried)
    if (known == shown) return;
  folders_tried.push_back(shown);
}

void Report(const std::string& name, const char* problem) {
  std::fprintf(stderr, "ヴェルミナサーガ: %s: %s\n", name.c_str(), problem);
}

std::string Problem(FileRead result, size_t max_bytes) {
  switch (result) {
    case FileRead::kMissing: return "missing";
    case FileRead::kNotRegular: return "not a plain file, left out";
    // The shift rounds down to whole megabytes: 32 << 20 shows as "larger than 32 MB".
    case FileRead::kTooLarge: return "larger than " + std::to_string(max_bytes >> 20) + " MB, left out";
    default: return "cannot be read, left out";
  }
}
}  // namespace

bool ReadAssetFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes) {
  // A close asked for while start-up loads ends the loading: the rest is
  // left unread, unreported, and the first frame sees the window closed.
  if (BackendCloseAsked()) return false;
  const std::string name = OnThisSystem(path);
  ++files_tried;
  NoteFolder(name);
  const FileRead result = ReadRegularFile(name.c_str(), max_bytes, bytes);
  if (result != FileRead::kMissing) ++files_found;
  if (result == FileRead::kOk) return true;
  Report(name, Problem(result, max_bytes).c_str());
  return false;
}

bool AssetComing(const char* path) { return BackendAssetComing(OnThisSystem(path).c_str()); }

void ReportUnusableAsset(const char* path, const char* why) {
  const std::string problem = std::string(why) + ", left out";
  Report(OnThisSystem(path), problem.c_str());
}

void ReportIfNoAssetFound() {
  // Silent when no file was tried, any was found, or the summary was already given.
  if (summary_given || files_tried == 0 || files_found > 0) return;
  summary_given = true;
  std::string folders;
  for (const std::string& folder : folders_tried) folders += (folders.empty() ? "" : ", ") + folder;
  std::fprintf(stderr, "ヴェルミナサーガ: no picture or sound files found; looked in %s\n",
               folders.c_str());
}

void ResetAssetReport() {
  files_tried = files_found = 0;
  summary_given = false;
  folders_tried.clear();
}
