#include "save/money_file.h"

#include <cstdint>
#include <cstdio>

#include <unistd.h>

#include "shell/state.h"

namespace {
const char kMoneyPath[] = "Money.dat";
// The new bytes go here first and are renamed over the old file only once
// they are on the disk, so a crash or a full disk never leaves a half file.
const char kTempPath[] = "Money.dat.tmp";
constexpr int kNoFileMoney = 134450;

// What a full refund of rank - 1 units gives back: 100 + 200 + ... + (rank - 1) * 100.
int64_t Refund(int rank) { return rank > 1 ? int64_t(rank) * (rank - 1) / 2 * 100 : 0; }

bool WriteAll(const char* path, const unsigned char (&bytes)[4]) {
  // "x": a stale or planted entry of that name makes the open fail rather
  // than be followed or truncated in place.
  FILE* file = std::fopen(path, "wbx");
  if (!file) return false;
  bool ok = std::fwrite(bytes, 1, 4, file) == 4;
  ok = std::fflush(file) == 0 && ok;
  ok = ok && fsync(fileno(file)) == 0;
  ok = std::fclose(file) == 0 && ok;
  return ok;
}
}  // namespace

void LoadMoney() {
  money = kNoFileMoney;
  FILE* file = std::fopen(kMoneyPath, "rb");
  if (!file) return;
  unsigned char bytes[4];
  const size_t got = std::fread(bytes, 1, 4, file);
  std::fclose(file);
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

  // A temporary left by a save that was cut off is ours to replace.
  unlink(kTempPath);
  if (WriteAll(kTempPath, bytes) && std::rename(kTempPath, kMoneyPath) == 0) return true;
  unlink(kTempPath);
  return false;
}
