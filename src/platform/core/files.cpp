// The money file's file operations (platform/files.h), built from the
// host's steps (file_steps.h). A demo stands in for the file here, below
// the game: watched, it gives the bytes its run started with and each
// save's outcome, and no file is read or written; recorded, it notes both.
#include "platform/files.h"

#include <string>

#include "file_steps.h"
#include "platform/core/demo/hooks.h"

int ReadPlainFile(const std::string& path, unsigned char* bytes, int size) {
  // A demo being watched brings the bytes its run started with.
  const int got = DemoIsPlaying() ? DemoMoneyFile(bytes, size) : HostReadPlainFile(path, bytes, size);
  NoteMoneyFileRead(bytes, got);
  return got;
}

namespace {
// The new bytes go to a fresh file beside the old one and are renamed over
// it only once they are on the disk, so a crash, a full disk or another
// copy saving at the same moment never leaves a half file.
bool ReplaceWhole(const std::string& target, const unsigned char* bytes, int size, bool& made_none) {
  std::string temp;
  const FileHandle file = CreateFileBeside(target, temp);
  made_none = file == kNoHandle;
  if (made_none) return false;
  bool ok = WriteAndSync(file, bytes, size);
  ok = CloseFileHandle(file) && ok;
  ok = ok && RenameOver(temp, target);
  if (!ok) {
    RemoveFile(temp);
    return false;
  }
  // A power cut after "saved" must not bring the old file back.
  return SyncFolderOf(target);
}

// A folder that takes no new file, while the file itself may be written:
// the bytes go over the old ones where they are.
bool OverwriteInPlace(const std::string& target, const unsigned char* bytes, int size) {
  const FileHandle file = OpenPlainFileForWriting(target);
  if (file == kNoHandle) return false;
  const bool ok = WriteAndSync(file, bytes, size);
  return CloseFileHandle(file) && ok;
}

}  // namespace

// The save itself: the file as the host keeps it.
bool SaveThroughSteps(const std::string& path, const unsigned char* bytes, int size, int lock_wait_ms) {
  // Through a link, the file it points to is the one saved; the link stays.
  const std::string target = FinalTarget(path);
  if (target.empty()) return false;
  // One copy of the game saves into a folder at a time.
  const FileHandle lock = LockFolderOf(target, lock_wait_ms);
  if (lock == kNoHandle) return false;
  // Saves cut off mid-way leave their fresh files behind: none is being
  // written now that the folder is ours.
  RemoveLeftoversBeside(target);
  bool saved = false;
  // Anything but a plain file by that name is not ours to replace.
  const FileKind kind = KindOfFile(target);
  if (kind != FileKind::kOther) {
    bool made_none = false;
    saved = ReplaceWhole(target, bytes, size, made_none);
    if (made_none && kind == FileKind::kRegular) saved = OverwriteInPlace(target, bytes, size);
  }
  CloseFileHandle(lock);
  return saved;
}

bool SaveWholeFile(const std::string& path, const unsigned char* bytes, int size, int lock_wait_ms) {
  // A demo being watched shows the save as it went and touches no file.
  if (DemoIsPlaying()) return DemoSaveOutcome();
  const bool saved = SaveThroughSteps(path, bytes, size, lock_wait_ms);
  NoteSaveOutcome(saved);
  return saved;
}
