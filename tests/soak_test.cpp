// A monkey at the keyboard: seeded random keys, held for random stretches,
// for many frames, with the game's invariants checked after every frame.
// A broken invariant saves the run so far as a replay to keep as a test.
// VERMINA_SOAK_FRAMES sets the length (100000 by default; 1000000 for the
// long run).
#include <cstdlib>
#include <fstream>
#include <random>

#include "game_fixture.h"
#include "platform/core/draw/raster.h"
#include "platform/core/text/text_internal.h"
#include "replay.h"
#include "shell/ticks.h"

namespace {
int RankRefund(int rank) { return 100 * rank * (rank - 1) / 2; }

// What the player owns: money plus the price of every unit bought.
long long Worth() {
  return (long long)money + RankRefund(power_rank) + RankRefund(rate_rank) + RankRefund(range_rank) +
         RankRefund(move_rank) + RankRefund(life_rank);
}

int ActiveCount() {
  return title_on + menu_on + shop_on + help_on + status_on + battle_on + clear_on + over_on;
}

// Key sets the monkey chooses from, with weights: mostly Z and arrows, so
// every screen is left and entered again and battles are fought.
struct Choice {
  std::vector<int> keys;
  int weight;
};
const std::vector<Choice> kChoices = {
    {{}, 20},
    {{kKeyZ}, 24},
    {{kKeyZ, kKeyLeft}, 6},
    {{kKeyUp}, 6},
    {{kKeyDown}, 8},
    {{kKeyLeft}, 6},
    {{kKeyRight}, 6},
    {{kKeyUp, kKeyRight}, 3},
    {{kKeyDown, kKeyLeft, kKeyZ}, 3},
    {{kKeyX}, 4},
    {{kKeyC}, 3},
    {{kKeyP}, 4},
    {{kKeyX, kKeyZ}, 2},
    {{kKeyP, kKeyZ}, 2},
    {{kKeyUp, kKeyDown}, 1},
};
}  // namespace

using SoakTest = GameTest;

TEST_F(SoakTest, MonkeyKeysNeverBreakTheGamesInvariants) {
  const char* env = std::getenv("VERMINA_SOAK_FRAMES");
  const long frames = env ? std::atol(env) : 100000;
  std::mt19937 monkey(20261215);
  std::vector<int> weights;
  for (const Choice& c : kChoices) weights.push_back(c.weight);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::uniform_int_distribution<int> hold(1, 40);

  WriteMoneyFile({0x40, 0x42, 0x0F, 0x00});  // 1,000,000 yen: the shop gets used
  Replay record;
  record.money_file = std::vector<unsigned char>{0x40, 0x42, 0x0F, 0x00};
  StartGame();

  long visits[8] = {};
  bool was_on[8] = {};
  std::vector<int> keys;
  int left = 0;
  for (long f = 0; f < frames; ++f) {
    if (left-- <= 0) {
      keys = kChoices[size_t(pick(monkey))].keys;
      left = hold(monkey);
    }
    AddFrame(record, keys);
    const bool shop_alone = run_shop && ActiveCount() == 1 && shop_on;
    const long long worth_before = Worth();
    HeadlessSetKeys(keys);
    RunFrame();

    std::string broken;
    if (ActiveCount() != 1) broken = "active scenes: " + std::to_string(ActiveCount());
    if (level < 1 || level > 100) broken = "level " + std::to_string(level);
    for (int i = level; i < kSlimeCount && broken.empty(); ++i)
      if (slimes[i].active) broken = "active slime beyond the level: " + std::to_string(i);
    if (shop_alone && Worth() != worth_before) broken = "the shop changed what the player owns";
    // attack_time holds 3000 until the first attack: "no cool-down yet", not a time.
    for (Tick t : {hero_frame_time, swing_time, effect_time, attack_time == 3000 ? 0 : attack_time,
                  spawn_time, level_time, pause_start})
      if (TicksSince(t) < -400) broken = "a timer lies in the future";
    if (CurrentTextSize() != 20 && f > 0) broken = "text size left at " + std::to_string(CurrentTextSize());
    if (blend_mode != 0) broken = "blend mode left on";
    if (!broken.empty()) {
      std::string name = "soak-failure-" + std::to_string(f) + ".replay";
      record.notes = "# Soak failure: " + broken + "\n";
      std::ofstream(old_folder_ / name) << FormatReplay(record);
      FAIL() << "frame " << f << ": " << broken << " (run saved as " << name << ")";
    }
    const bool on[8] = {title_on, menu_on, shop_on, help_on, status_on, battle_on, clear_on, over_on};
    for (int s = 0; s < 8; ++s) {
      visits[s] += on[s] && !was_on[s];
      was_on[s] = on[s];
    }
  }
  const char* names[8] = {"title", "menu", "shop", "help", "status", "battle", "clear", "over"};
  for (int s = 0; s < 8; ++s) {
    std::printf("%-7s visited %ld times\n", names[s], visits[s]);
    // A full-length run reaches every screen but the ending, which takes
    // 99 levels of play; shorter runs (the sanitizer pass) only report.
    if (s != 6 && frames >= 100000) {
      EXPECT_GT(visits[s], 0) << names[s] << " never visited";
    }
  }
}
