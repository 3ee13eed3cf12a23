// A game left running for weeks, or a battle left in an inactive window
// that long, plays on as it did in its first hour.
#include <cstdint>
#include <set>

#include "game_fixture.h"
#include "platform/clock.h"
#include "shell/scenes.h"
#include "shell/ticks.h"
#include "text_probe.h"

namespace {
using LongRunTest = GameTest;

constexpr int64_t kDay = 24LL * 60 * 60 * 1000;
constexpr uint32_t kOrange = 0xFF7F27;

// Program ages past each limit a 32-bit or 31-bit tick would have.
const int64_t kAges[] = {(int64_t(1) << 30) + 5000, (int64_t(1) << 31) + 5000, 40 * kDay,
                         (int64_t(1) << 32) + 5000, 3 * 365 * kDay};

int OrangeLeftOfTheBar() {
  int n = 0;
  const int row = int(hero_y - 7), bar_left = int(hero_x - 10);
  for (int x = 0; x < bar_left; ++x) n += (HeadlessPresented()[row * 800 + x] == kOrange);
  return n;
}

// Away from an attacked battle for a very long time: in the first frame back
// the level rises once, the slime steps on, and the cool-down bar is gone
// with no stripe to its left; Z then attacks at once.
TEST_F(LongRunTest, BattleLeftForWeeksGoesOnAsAfterAMinute) {
  StartPlay();
  for (const int64_t age : kAges) {
    for (Slime& s : slimes) s.active = false;
    hero_x = 400;
    hero_y = 300;
    spawn_time = level_time = NowMs();
    Frame({kKeyZ});  // an attack: the bar comes up
    ASSERT_TRUE(bar_on) << age;
    Frame();
    const int level_before = level;
    slimes[0] = Slime{5, 100, 200, 1, NowMs(), true};
    HeadlessAdvanceMs(age - NowMs());
    Frame();
    EXPECT_EQ(level, level_before + 1) << age;
    EXPECT_EQ(slimes[0].cell, 2) << age;
    EXPECT_EQ(OrangeLeftOfTheBar(), 0) << age;
    EXPECT_FALSE(bar_on) << age;
    const Tick before = NowMs();
    Frame({kKeyZ});
    EXPECT_GE(attack_time, before) << age << ": Z did not attack";
    Frame();
  }
}

// New slimes walk through all three cells, as they do from the start.
TEST_F(LongRunTest, NewSlimesStillWalkAfterWeeks) {
  StartPlay();
  for (const int64_t age : kAges) {
    HeadlessAdvanceMs(age - NowMs());
    level = 1;
    for (Slime& s : slimes) s.active = false;
    spawn_time = NowMs() - 2000;
    level_time = NowMs();
    Frame();
    ASSERT_TRUE(slimes[0].active) << age;
    std::set<int> cells;
    for (int i = 0; i < 60; ++i) {
      Frame();
      cells.insert(slimes[0].cell);
    }
    EXPECT_EQ(cells.size(), 3u) << age;
  }
}

// The shop's held quantity keys keep their 50 ms pace, also in a shop left
// open for weeks.
TEST_F(LongRunTest, ShopQuantityStepsAfterWeeks) {
  StartGame();
  HeadlessAdvanceMs(40 * kDay);
  title_on = false;
  SetTextSize(20);  // as the title leaves it
  money = 100000;
  menu_cursor = 0;
  EnterShop();
  Frames(5);
  HeadlessAdvanceMs(40 * kDay);
  Frames(10, {kKeyRight});
  Frame();
  EXPECT_TRUE(TextShown(450, 80, "個数 4 こ"));
}
}  // namespace
