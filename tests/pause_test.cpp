// The pause overlay: the frozen field, the cursor and its three choices,
// and the resume that moves every battle clock on by the paused time.
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "shell/ticks.h"

namespace {
enum { kMenu = 0, kShop = 1, kResume = 2 };

class PauseTest : public GameTest {
 protected:
  // Opens the overlay; it shows from the next frame.
  void Pause() {
    Tap(kKeyP);
    ASSERT_EQ(battle_mode, kModePause);
  }
  // Moves the cursor to a choice with Down presses.
  void PointAt(int choice) {
    while (pause_cursor != choice) Tap(kKeyDown);
  }
  static bool Playing(int clip) { return IsClipPlaying(clip) == 1; }
  // The presented square where the arrow stands beside a choice.
  std::vector<uint32_t> ArrowSquare(int choice) const {
    std::vector<uint32_t> pixels;
    for (int y = 213 + 80 * choice - 12; y <= 213 + 80 * choice + 12; ++y)
      for (int x = 293; x <= 317; ++x) pixels.push_back(Shown(x, y));
    return pixels;
  }
};

TEST_F(PauseTest, NothingMovesWhileTheOverlayIsOpen) {
  StartPlay();
  slimes[0] = Slime{2, 100, 300, 0, NowMs(), true};
  Frame({kKeyZ});  // an attack, so the swing, effect and bar are under way
  Frame({kKeyP});
  EXPECT_EQ(battle_mode, kModePause);
  EXPECT_EQ(slimes[0].x, 102);  // the frame of the press still plays
  if (sound_cursor >= 0) {
    EXPECT_TRUE(Playing(sound_cursor));
  }
  const Slime slime = slimes[0];
  const double x = hero_x, y = hero_y;
  const Tick swing = swing_frame, effect = effect_frame, cell = hero_frame;
  const Tick spawn = spawn_time, level_clock = level_time, attack = attack_time;
  // P kept down does not close it again; held arrows and Z do nothing.
  Frames(20, {kKeyP});
  Frame();
  Frames(20, {kKeyRight, kKeyLeft});
  HeadlessAdvanceMs(30000);
  Frame();
  EXPECT_EQ(battle_mode, kModePause);
  EXPECT_EQ(slimes[0].x, slime.x);
  EXPECT_EQ(slimes[0].cell, slime.cell);
  EXPECT_EQ(hero_x, x);
  EXPECT_EQ(hero_y, y);
  EXPECT_EQ(swing_frame, swing);
  EXPECT_EQ(effect_frame, effect);
  EXPECT_EQ(hero_frame, cell);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(spawn_time, spawn);
  EXPECT_EQ(level_time, level_clock);
  EXPECT_EQ(attack_time, attack);
  EXPECT_TRUE(bar_on);
}

TEST_F(PauseTest, CursorWrapsBothWays) {
  StartPlay();
  Pause();
  EXPECT_EQ(pause_cursor, kMenu);
  Tap(kKeyUp);
  EXPECT_EQ(pause_cursor, kResume);
  Tap(kKeyDown);
  EXPECT_EQ(pause_cursor, kMenu);
  Tap(kKeyDown);
  EXPECT_EQ(pause_cursor, kShop);
  Frame({kKeyUp, kKeyDown});  // both in one frame: back where it was
  Frame();
  EXPECT_EQ(pause_cursor, kShop);
  Frames(10, {kKeyDown});  // a held key moves once
  EXPECT_EQ(pause_cursor, kResume);
}

TEST_F(PauseTest, ArrowFollowsTheCursor) {
  StartPlay();
  Pause();
  const auto menu_before = ArrowSquare(kMenu), shop_before = ArrowSquare(kShop);
  Tap(kKeyDown);
  EXPECT_NE(ArrowSquare(kMenu), menu_before);
  EXPECT_NE(ArrowSquare(kShop), shop_before);
}

TEST_F(PauseTest, CursorStaysWhereItWasLeftAcrossPausesAndRuns) {
  StartPlay();
  Pause();
  PointAt(kResume);
  Tap(kKeyP);
  ASSERT_EQ(battle_mode, kModePlay);
  Pause();
  EXPECT_EQ(pause_cursor, kResume);
  Tap(kKeyZ);
  // The run is lost; the next run's first pause opens on the same choice.
  life_left = 1;
  slimes[0] = Slime{2, 801, 300, 0, NowMs(), true};
  Frame();
  ASSERT_TRUE(over_on);
  over_on = false;
  StartBattle();
  Frame();
  Pause();
  EXPECT_EQ(pause_cursor, kResume);
}

TEST_F(PauseTest, ResumeMovesEveryClockOnByThePausedTime) {
  StartPlay();
  level = 3;
  slimes[0] = Slime{2, 100, 300, 1, NowMs(), true};
  slimes[2] = Slime{2, 200, 400, 2, NowMs() - 50, true};
  slimes[1] = Slime{2, 300, 200, 0, 77, false};  // free: left alone
  Frame({kKeyZ});
  Frame({kKeyP});
  const Tick level_clock = level_time, swing = swing_time, effect = effect_time;
  const Tick walk = hero_frame_time, attack = attack_time, spawn = spawn_time;
  const Tick cells[3] = {slimes[0].cell_time, slimes[1].cell_time, slimes[2].cell_time};
  HeadlessAdvanceMs(45000);
  Frame();
  const Tick paused = TicksSince(pause_start);  // as the next frame reads it
  Frame({kKeyP});
  EXPECT_EQ(battle_mode, kModePlay);
  if (sound_unpause >= 0) {
    EXPECT_TRUE(Playing(sound_unpause));
  }
  EXPECT_EQ(level_time, level_clock + paused);
  EXPECT_EQ(swing_time, swing + paused);
  EXPECT_EQ(effect_time, effect + paused);
  EXPECT_EQ(hero_frame_time, walk + paused);
  EXPECT_EQ(attack_time, attack + paused);
  EXPECT_EQ(spawn_time, spawn + paused);
  EXPECT_EQ(slimes[0].cell_time, cells[0] + paused);
  EXPECT_EQ(slimes[2].cell_time, cells[2] + paused);
  EXPECT_EQ(slimes[1].cell_time, cells[1]);
}

TEST_F(PauseTest, ZOnGameAndPTogetherResumeOnce) {
  StartPlay();
  Pause();
  PointAt(kResume);
  const Tick level_clock = level_time;
  HeadlessAdvanceMs(5000);
  const Tick paused = TicksSince(pause_start);
  Frame({kKeyZ, kKeyP});
  EXPECT_EQ(battle_mode, kModePlay);
  EXPECT_EQ(level_time, level_clock + paused);
}

TEST_F(PauseTest, LevelRisesAfterTheRestOfItsTimeOnceResumed) {
  StartPlay();
  level_time = NowMs();
  HeadlessAdvanceMs(7000);
  spawn_time = NowMs();
  Frame({kKeyP});  // 7000 ms into the level
  HeadlessAdvanceMs(60000);
  Frame();
  Frame({kKeyP});
  const Tick resumed = NowMs();
  ASSERT_EQ(level, 1);
  while (level == 1) Frame();
  const Tick after = TicksSince(resumed);
  EXPECT_GE(after, 3000);
  EXPECT_LE(after, 3000 + 34);
}

TEST_F(PauseTest, CoolDownAndBarGoOnFromWhereTheyStopped) {
  const uint32_t orange = 0xFF7F27;
  StartPlay();
  hero_x = 400;
  hero_y = 300;
  Frame({kKeyZ});
  const Tick attack = attack_time;
  HeadlessAdvanceMs(2000 - TicksSince(attack));
  Frame({kKeyP});  // two thirds into the 3000 ms cool-down
  HeadlessAdvanceMs(60000);
  Frame();
  Frame({kKeyP});
  Frame();
  // The bar shows two thirds (about 27 of 40 pixels), not full.
  EXPECT_TRUE(bar_on);
  EXPECT_EQ(Shown(390 + 25, 292), orange);
  EXPECT_NE(Shown(390 + 29, 292), orange);
  // Z kept down attacks again a little over 1000 ms of play later.
  const Tick start = NowMs();
  const Tick before = attack_time;
  while (attack_time == before) {
    spawn_time = NowMs();
    Frame({kKeyZ});
  }
  EXPECT_GE(attack_time - start, 1000 - 34);
  EXPECT_LE(attack_time - start, 1000 + 17);
}

TEST_F(PauseTest, BackToTheMenuAbandonsTheRunAndTheNextStartsFresh) {
  StartPlay();
  level = 40;
  life_left = 2;
  for (int r = 0; r < 40; ++r) slimes[r] = Slime{50, -40.0 + r, 200, 0, NowMs(), true};
  Pause();
  PointAt(kMenu);
  Frame({kKeyZ});
  EXPECT_FALSE(battle_on);
  EXPECT_TRUE(menu_on);
  EXPECT_EQ(battle_mode, kModePlay);
  if (sound_battle >= 0) {
    EXPECT_FALSE(Playing(sound_battle));
  }
  if (sound_decide >= 0) {
    EXPECT_TRUE(Playing(sound_decide));
  }
  EXPECT_EQ(level, 40);  // left as it stood until the next run
  // Z again on the menu's first entry starts a run.
  Frame();
  Tap(kKeyZ);
  ASSERT_TRUE(battle_on);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(life_left, life);
  for (const Slime& s : slimes) EXPECT_FALSE(s.active);
  Frame({kKeyRight});
  const double x = hero_x;
  Frame({kKeyRight});
  EXPECT_EQ(hero_x, x + 1);  // playing, not paused
}

TEST_F(PauseTest, ShopVisitCountsAsPausedAndReturnsToTheOverlay) {
  StartPlay();
  Pause();
  PointAt(kShop);
  const Tick level_clock = level_time;
  Frame({kKeyZ});
  EXPECT_FALSE(battle_on);
  EXPECT_TRUE(shop_on);
  EXPECT_EQ(shop_from_pause, 1);
  EXPECT_EQ(battle_mode, kModePause);
  if (sound_battle >= 0) {
    EXPECT_TRUE(Playing(sound_battle));  // the battle music plays on in the shop
  }
  Frame();
  HeadlessAdvanceMs(20000);
  Tap(kKeyX);  // leaves the shop for the paused battle
  ASSERT_TRUE(battle_on);
  EXPECT_FALSE(shop_on);
  Frame();
  EXPECT_EQ(battle_mode, kModePause);
  EXPECT_EQ(pause_cursor, kShop);
  const Tick paused = TicksSince(pause_start);
  EXPECT_GT(paused, 20000);
  Frame({kKeyP});
  EXPECT_EQ(level_time, level_clock + paused);
  EXPECT_EQ(level, 1);
}
}  // namespace
