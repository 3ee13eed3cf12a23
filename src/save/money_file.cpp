#include "save/money_file.h"

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "shell/state.h"

namespace {
constexpr int kNoFileMoney = 134450;
// Another copy saving into the same folder is done within this. Longer
// would freeze the game while someone else (another user who can read the
// folder, say) holds it: the save then fails and says so.
constexpr int kLockWaitMs = 200;

// What a full refund of rank - 1 units gives back: 100 + 200 + ... + (rank - 1) * 100.
int64_t Refund(int rank) { return rank > 1 ? int64_t(rank) * (rank - 1) / 2 * 100 : 0; }
}  // namespace

void LoadMoney() {
  money = kNoFileMoney;
  // A pipe, device or folder by that name is no money file.
  unsigned char bytes[4];
  const int got = ReadPlainFile(kMoneyPath, bytes, 4);
  // A file cut short is damaged: it counts as no file and is left as it is.
  if (got != 4) return;
  const uint32_t raw = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
  money = int32_t(raw);
}

bool SaveMoney() {
  // Upgrades are not stored: the file holds what they would sell back for.
  const int64_t total = int64_t(money) + Refund(power_rank) + Refund(rate_rank) +
                        Refund(range_rank) + Refund(move_rank) + Refund(life_rank);
  // Never less than the player had, however much that is: the sum stops at
  // the largest amount the 4 bytes hold.
  const uint32_t savemoney = uint32_t(int32_t(total > kMostMoney ? kMostMoney : total));
  const unsigned char bytes[4] = {uint8_t(savemoney), uint8_t(savemoney >> 8),
                                  uint8_t(savemoney >> 16), uint8_t(savemoney >> 24)};
  return SaveWholeFile(kMoneyPath, bytes, 4, kLockWaitMs);
}
