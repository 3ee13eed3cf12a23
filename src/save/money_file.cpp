#include "save/money_file.h"

#include <cstdint>
#include <string>

#include "platform/demo.h"
#include "platform/files.h"
#include "shell/state.h"

namespace {
const char kMoneyPath[] = "Money.dat";
constexpr int kNoFileMoney = 134450;
// Another copy saving into the same folder is done within this. Longer
// would freeze the game while someone else (another user who can read the
// folder, say) holds it: the save then fails and says so.
constexpr int kLockWaitMs = 200;

// What a full refund of rank - 1 units gives back: 100 + 200 + ... + (rank - 1) * 100.
int64_t Refund(int rank) { return rank > 1 ? int64_t(rank) * (rank - 1) / 2 * 100 : 0; }

// The new bytes go to a fresh file beside the old one and are renamed over
// it only once they are on the disk, so a crash, a full disk or another
// copy saving at the same moment never leaves a half file.
bool ReplaceWhole(const std::string& target, const unsigned char (&bytes)[4], bool& made_none) {
  std::string temp;
  const FileHandle file = CreateFileBeside(target, temp);
  made_none = file == kNoHandle;
  if (made_none) return false;
  bool ok = WriteAndSync(file, bytes, 4);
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
// the 4 bytes go over the old ones where they are.
bool OverwriteInPlace(const std::string& target, const unsigned char (&bytes)[4]) {
  const FileHandle file = OpenPlainFileForWriting(target);
  if (file == kNoHandle) return false;
  const bool ok = WriteAndSync(file, bytes, 4);
  return CloseFileHandle(file) && ok;
}
}  // namespace

void LoadMoney() {
  money = kNoFileMoney;
  // A pipe, device or folder by that name is no money file.
  unsigned char bytes[4];
  // A demo being watched brings the bytes its run started with.
  const int got = DemoIsPlaying() ? DemoMoneyFile(bytes) : ReadPlainFile(kMoneyPath, bytes, 4);
  NoteMoneyFileRead(bytes, got);
  // A file cut short is damaged: it counts as no file and is left as it is.
  if (got != 4) return;
  const uint32_t raw = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
  money = int32_t(raw);
}

namespace {
bool WriteMoneyFile() {
  // Upgrades are not stored: the file holds what they would sell back for.
  const int64_t total = int64_t(money) + Refund(power_rank) + Refund(rate_rank) +
                        Refund(range_rank) + Refund(move_rank) + Refund(life_rank);
  // Never less than the player had, however much that is: the sum stops at
  // the largest amount the 4 bytes hold.
  const uint32_t savemoney = uint32_t(int32_t(total > kMostMoney ? kMostMoney : total));
  const unsigned char bytes[4] = {uint8_t(savemoney), uint8_t(savemoney >> 8),
                                  uint8_t(savemoney >> 16), uint8_t(savemoney >> 24)};

  // Through a link, the file it points to is the one saved; the link stays.
  const std::string target = FinalTarget(kMoneyPath);
  if (target.empty()) return false;
  // One copy of the game saves into a folder at a time.
  const FileHandle lock = LockFolderOf(target, kLockWaitMs);
  if (lock == kNoHandle) return false;
  // Saves cut off mid-way leave their fresh files behind: none is being
  // written now that the folder is ours.
  RemoveLeftoversBeside(target);
  bool saved = false;
  // Anything but a plain file by that name is not ours to replace.
  const FileKind kind = KindOfFile(target);
  if (kind != FileKind::kOther) {
    bool made_none = false;
    saved = ReplaceWhole(target, bytes, made_none);
    if (made_none && kind == FileKind::kRegular) saved = OverwriteInPlace(target, bytes);
  }
  CloseFileHandle(lock);
  return saved;
}
}  // namespace

bool SaveMoney() {
  // A demo being watched shows the save as it went and touches no file.
  if (DemoIsPlaying()) return DemoSaveOutcome();
  const bool saved = WriteMoneyFile();
  NoteSaveOutcome(saved);
  return saved;
}
