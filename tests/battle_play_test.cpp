// The play frame: the hero's movement and sword, the slimes' hits, walk,
// waves and rewards, and the ends of a run.
#include <map>
#include <set>

#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "shell/ticks.h"

namespace {
class BattlePlayTest : public GameTest {
 protected:
  // No slime and no wave due, the level clock just restarted.
  void QuietField() {
    for (Slime& s : slimes) s.active = false;
    spawn_time = level_time = NowMs();
  }
  Slime& PutSlime(int record, double x, double y, double hp) {
    slimes[record] = Slime{hp, x, y, 0, NowMs(), true};
    return slimes[record];
  }
  int ActiveSlimes() const {
    int n = 0;
    for (const Slime& s : slimes) n += s.active;
    return n;
  }
  // A wave is due in the next frame and the level stays where it is.
  void WaveDue() {
    spawn_time = NowMs() - 2000;
    level_time = NowMs();
  }
  static bool Playing(int clip) { return IsClipPlaying(clip) == 1; }
};

TEST_F(BattlePlayTest, RunStartsAtTheGateWithFullLifeAndFreshClocks) {
  StartPlay();
  battle_on = false;
  life = 7;
  hero_x = 10;
  StartBattle();
  EXPECT_EQ(hero_x, 700);
  EXPECT_EQ(hero_y, 314);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(life_left, 7);
  EXPECT_TRUE(run_battle);
  if (sound_battle >= 0) {
    EXPECT_TRUE(Playing(sound_battle));
  }
}

TEST_F(BattlePlayTest, PendingConversationStartsNoBattleMusic) {
  StartGame();
  title_on = false;
  StartBattle();
  if (sound_battle >= 0) {
    EXPECT_FALSE(Playing(sound_battle));
  }
  EXPECT_EQ(battle_mode, kModeTalk);
}

TEST_F(BattlePlayTest, ArrowKeysMoveAStepPerFrameAlongBothAxes) {
  StartPlay();
  Frame({kKeyRight});
  EXPECT_EQ(hero_x, 701);
  Frames(3, {kKeyRight, kKeyUp});  // a diagonal step is a full step on each axis
  EXPECT_EQ(hero_x, 704);
  EXPECT_EQ(hero_y, 311);
  move_speed = 250;
  Frames(2, {kKeyLeft, kKeyDown});
  EXPECT_EQ(hero_x, 699);
  EXPECT_EQ(hero_y, 316);
}

TEST_F(BattlePlayTest, MovementStopsAtTheFieldBounds) {
  struct Case {
    double x, y;
    int key;
    double want_x, want_y;
  } cases[] = {
      {0.5, 300, kKeyLeft, 0, 300},     {799.5, 300, kKeyRight, 800, 300},
      {800, 300, kKeyRight, 800, 300},  {400, 128.5, kKeyUp, 400, 128},
      {400, 551.5, kKeyDown, 400, 552}, {400, 129, kKeyUp, 400, 128},
  };
  StartPlay();
  for (const Case& c : cases) {
    hero_x = c.x;
    hero_y = c.y;
    Frame({c.key});
    EXPECT_EQ(hero_x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(hero_y, c.want_y) << c.x << "," << c.y;
    Frame();
  }
}

TEST_F(BattlePlayTest, WalkCellsTurnEvery200MsEvenAgainstABound) {
  StartPlay();
  // Counts the cell changes over 90 frames (1.5 s) with these keys down.
  auto changes = [&](std::initializer_list<int> keys) {
    hero_x = 0;
    hero_y = 128;
    hero_frame_time = NowMs();
    int n = 0, frame = hero_frame;
    Tick last_change = NowMs();
    for (int i = 0; i < 90; ++i) {
      Frame(keys);
      if (hero_frame != frame) {
        EXPECT_EQ(hero_frame, (frame + 1) % 3);
        EXPECT_GT(NowMs() - last_change, 200);
        last_change = NowMs();
        frame = hero_frame;
        ++n;
      }
    }
    EXPECT_EQ(hero_x, 0);
    EXPECT_EQ(hero_y, 128);
    return n;
  };
  const int one_key = changes({kKeyUp});
  EXPECT_GE(one_key, 6);
  EXPECT_EQ(changes({kKeyUp, kKeyLeft}), one_key);  // more keys do not walk faster
  EXPECT_EQ(changes({}), 0);                        // no key: the last cell stays
}

TEST_F(BattlePlayTest, AttackZoneMeetsTheSlimeBoxWithStrictEdges) {
  struct Case {
    double range, x, y;
    bool hit;
  } cases[] = {
      {0, 370, 280, true},    // box 370..420 x 280..330 over the zone 380..400 x 300..350
      {0, 401, 300, false},   // right of the zone
      {0, 380, 300, false},   // left edge exactly on the zone's (x = A)
      {0, 390, 300, false},   // top edge exactly on the zone's (y = B)
      {0, 331, 290, true},    // reaches 1 pixel into the zone from the left
      {0, 330, 290, false},   // ends exactly at A
      {0, 390, 251, true},    // reaches 1 pixel into the zone from above
      {0, 390, 250, false},   // ends exactly at B
      {0, 395, 349, true},    // starts 1 pixel above the zone's bottom
      {0, 395, 355, false},   // below a zone without range
      {10, 395, 355, true},   // range 10: the zone reaches down to 360
      {10, 395, 360, false},
      {10, 355, 250, true},   // and up to 290, left to 360
      {10, 360, 300, false},  // x = A at range 10
      {10, 310, 300, false},  // ends exactly at A
      {10, 390, 290, false},  // y = B at range 10
  };
  StartPlay();
  for (const Case& c : cases) {
    QuietField();
    hero_x = 400;
    hero_y = 300;
    attack_range = c.range;
    attack_time = 3000;  // ready at once
    Slime& s = PutSlime(0, c.x, c.y, 5);
    Frame({kKeyZ});
    EXPECT_EQ(s.hp, c.hit ? 4 : 5) << "range " << c.range << " slime " << c.x << "," << c.y;
    Frame();
  }
}

TEST_F(BattlePlayTest, OneSwingKillsEverySlimeInTheZoneAndPaysEach) {
  StartPlay();
  level = 15;
  QuietField();
  hero_x = 400;
  hero_y = 300;
  PutSlime(0, 370, 280, 1);
  PutSlime(3, 360, 310, 1);
  PutSlime(7, 385, 320, 2);
  PutSlime(9, 100, 300, 1);  // out of reach
  attack_power = 2;
  const int before = money;
  Frame({kKeyZ});
  EXPECT_EQ(money, before + 3 * 100);
  EXPECT_FALSE(slimes[0].active);
  EXPECT_FALSE(slimes[3].active);
  EXPECT_FALSE(slimes[7].active);
  EXPECT_TRUE(slimes[9].active);
  EXPECT_EQ(slimes[9].hp, 1);
}

TEST_F(BattlePlayTest, KillRewardGrowsEveryTenLevels) {
  const int cases[][2] = {{1, 50}, {9, 50}, {10, 100}, {19, 100}, {20, 150}, {55, 300}, {99, 500}};
  StartPlay();
  for (const auto& c : cases) {
    level = c[0];
    QuietField();
    hero_x = 400;
    hero_y = 300;
    attack_time = 3000;
    PutSlime(0, 370, 280, 1);
    const int before = money;
    Frame({kKeyZ});
    EXPECT_EQ(money - before, c[1]) << "level " << c[0];
    Frame();
  }
}

TEST_F(BattlePlayTest, LevelOneSlimeDiesOnTheSecondHit) {
  StartPlay();
  QuietField();
  hero_x = 400;
  hero_y = 300;
  attack_speed = 2500;
  PutSlime(0, 350, 290, 2);  // walks right through the zone meanwhile
  const int before = money;
  Frame({kKeyZ});
  EXPECT_EQ(slimes[0].hp, 1);
  EXPECT_TRUE(slimes[0].active);
  for (int i = 0; i < 40 && slimes[0].active; ++i) {
    spawn_time = NowMs();
    Frame({kKeyZ});
  }
  EXPECT_FALSE(slimes[0].active);
  EXPECT_EQ(money, before + 50);
}

TEST_F(BattlePlayTest, ZKeptDownAttacksAtOnceThenOncePerCoolDown) {
  StartPlay();
  for (double speed : {0.0, 2500.0}) {
    attack_time = 3000;  // as before the first attack of a program run
    attack_speed = speed;
    const int cool_down = 3000 - int(speed);
    std::vector<int> attack_frames, attack_ticks;
    Tick last = attack_time;
    for (int i = 0; i < 400; ++i) {
      QuietField();
      Frame({kKeyZ});
      if (attack_time != last) {
        attack_frames.push_back(i);
        attack_ticks.push_back(attack_time);
      }
      last = attack_time;
    }
    ASSERT_GE(attack_frames.size(), 3u) << speed;
    EXPECT_EQ(attack_frames[0], 0) << speed;
    for (size_t i = 1; i < attack_ticks.size(); ++i) {
      EXPECT_GT(attack_ticks[i] - attack_ticks[i - 1], cool_down) << speed;
      EXPECT_LE(attack_ticks[i] - attack_ticks[i - 1], cool_down + 17) << speed;
    }
    Frames(2);
  }
}

TEST_F(BattlePlayTest, SwingAndEffectStepOncePerFrameAfterAnAttack) {
  StartPlay();
  Frame({kKeyZ});
  if (sound_swing >= 0) {
    EXPECT_TRUE(Playing(sound_swing));
  }
  ASSERT_TRUE(swinging);
  ASSERT_TRUE(bar_on);
  EXPECT_EQ(swing_frame, 0);
  EXPECT_EQ(effect_frame, 0);
  const Tick swing[] = {1, 2, 3, 4, 0, 0};
  const int effect[] = {1, 2, 3, 4, 5, 6, 7, 8, 8};
  for (int i = 0; i < 9; ++i) {
    Frame();
    if (i < 6) {
      EXPECT_EQ(swing_frame, swing[i]) << "frame " << i;
    }
    EXPECT_EQ(effect_frame, effect[i]) << "frame " << i;
  }
  EXPECT_FALSE(swinging);
  EXPECT_FALSE(effect_on);
}

TEST_F(BattlePlayTest, CoolDownBarFillsOverTheCoolDownThenGoes) {
  const uint32_t orange = 0xFF7F27, black = 0x000000;
  StartPlay();
  hero_x = 400;
  hero_y = 300;
  Frame({kKeyZ});
  const Tick attack = attack_time;
  // Half the cool-down gone: the left 20 of 40 pixels are orange.
  HeadlessAdvanceMs(1500 - TicksSince(attack));
  QuietField();
  Frame();
  EXPECT_EQ(Shown(390, 292), orange);
  EXPECT_EQ(Shown(409, 294), orange);
  EXPECT_EQ(Shown(411, 292), black);
  EXPECT_EQ(Shown(429, 294), black);
  EXPECT_TRUE(bar_on);
  HeadlessAdvanceMs(3000 - TicksSince(attack));
  QuietField();
  Frame();  // a whole cool-down has passed: drawn full, then hidden
  EXPECT_EQ(Shown(429, 292), orange);
  EXPECT_FALSE(bar_on);
  Frame();
  EXPECT_NE(Shown(429, 292), orange);
}

TEST_F(BattlePlayTest, NewSlimeHitPointsFollowTheLevel) {
  const int cases[][2] = {{1, 2}, {9, 2}, {10, 2}, {11, 4}, {19, 20}, {20, 22}, {90, 162}, {99, 180}};
  StartPlay();
  for (const auto& c : cases) {
    level = c[0];
    QuietField();
    int spawned = -1;
    for (int i = 0; i < 30 && spawned < 0; ++i) {
      WaveDue();
      Frame();
      for (int r = 0; r < level; ++r)
        if (slimes[r].active) spawned = r;
    }
    ASSERT_GE(spawned, 0) << "level " << c[0];
    const Slime& s = slimes[spawned];
    EXPECT_EQ(s.hp, c[1]) << "level " << c[0];
    EXPECT_EQ(s.x, -50);
    EXPECT_GE(s.y, 128);
    EXPECT_LE(s.y, 550);
  }
}

TEST_F(BattlePlayTest, BelowLevelTwentyOneSlimeComesPerSecondIntoTheLowestFreeRecord) {
  StartPlay();
  // Level 1: the first slime a little over a second into the run, then none
  // while record 0 is taken.
  const Tick start = spawn_time;
  while (!slimes[0].active) Frame();
  EXPECT_GT(spawn_time - start, 1000);
  EXPECT_LE(spawn_time - start, 1017);
  Frames(120);
  EXPECT_EQ(ActiveSlimes(), 1);

  // Level 5, all five records taken: nothing spawns and the clock waits.
  level = 5;
  QuietField();
  for (int r = 0; r < 5; ++r) PutSlime(r, r == 2 ? 370 : -40, 280, 1);
  hero_x = 400;
  hero_y = 300;
  spawn_time = NowMs() - 5000;
  const Tick waiting = spawn_time;
  level_time = NowMs();
  Frame();
  EXPECT_EQ(spawn_time, waiting);
  // A kill frees record 2 and it is filled again in the same frame.
  attack_time = 3000;
  Frame({kKeyZ});
  EXPECT_TRUE(slimes[2].active);
  EXPECT_EQ(slimes[2].x, -50);
  EXPECT_EQ(slimes[2].hp, 2);
  EXPECT_EQ(ActiveSlimes(), 5);

  // Two free records: only the lower one is filled, and the next waits.
  slimes[1].active = slimes[3].active = false;
  WaveDue();
  Frame();
  EXPECT_TRUE(slimes[1].active);
  EXPECT_FALSE(slimes[3].active);
  Frames(30);
  EXPECT_FALSE(slimes[3].active);
}

TEST_F(BattlePlayTest, WaveSizesFromLevelTwentyAreEvenlyDrawnUpToTheLevelsLimit) {
  const int cases[][2] = {{20, 2}, {29, 2}, {35, 3}, {85, 8}, {90, 10}, {99, 10}};
  StartPlay();
  for (const auto& c : cases) {
    level = c[0];
    const int k = c[1], draws = 110 * (k + 1);
    std::map<int, int> sizes;
    for (int i = 0; i < draws; ++i) {
      QuietField();
      WaveDue();
      Frame();
      int n = 0;
      for (int r = 0; r < level; ++r)
        if (slimes[r].active) {
          ++n;
          EXPECT_EQ(slimes[r].x, -50);
        }
      ++sizes[n];
    }
    EXPECT_EQ(sizes.rbegin()->first, k) << "level " << level;
    for (int n = 0; n <= k; ++n) {
      EXPECT_GT(sizes[n], 60) << "level " << level << " size " << n;
      EXPECT_LT(sizes[n], 160) << "level " << level << " size " << n;
    }
  }
}

TEST_F(BattlePlayTest, WaveIsCutToTheFreeRecordsAndWaitsWhileNoneIsFree) {
  StartPlay();
  level = 90;
  QuietField();
  for (int r = 0; r < 89; ++r) PutSlime(r, -40, 300, 200);
  WaveDue();
  while (ActiveSlimes() == 89) Frame();
  EXPECT_EQ(ActiveSlimes(), 90);
  EXPECT_TRUE(slimes[89].active);
  const Tick last_wave = spawn_time;
  Frames(120);
  EXPECT_EQ(ActiveSlimes(), 90);
  EXPECT_EQ(spawn_time, last_wave);
}

TEST_F(BattlePlayTest, WaveDrawOfZeroIsRetriedNextFrame) {
  StartPlay();
  level = 20;
  int zero_draws = 0;
  for (int i = 0; i < 60; ++i) {
    QuietField();
    WaveDue();
    const Tick due = spawn_time;
    Frame();
    if (ActiveSlimes() > 0) continue;
    ++zero_draws;
    EXPECT_EQ(spawn_time, due);  // the clock was not restarted
    int frames = 0;
    while (ActiveSlimes() == 0 && frames < 20) {
      Frame();
      ++frames;
    }
    EXPECT_GT(ActiveSlimes(), 0);
    EXPECT_LT(frames, 20);
  }
  EXPECT_GT(zero_draws, 5);
}

TEST_F(BattlePlayTest, SlimeWalksAPixelPerFrameAndCostsALifeAfterBeingDrawnAt800) {
  StartPlay();
  QuietField();
  Slime& s = PutSlime(0, 799, 300, 2);
  const int lives = life_left;
  Frame();
  Frame();  // drawn at 799, then at 800
  EXPECT_EQ(s.x, 801);
  EXPECT_TRUE(s.active);
  EXPECT_EQ(life_left, lives);
  Frame();
  EXPECT_FALSE(s.active);
  EXPECT_EQ(life_left, lives - 1);
  if (sound_damage >= 0) {
    EXPECT_TRUE(Playing(sound_damage));
  }
  EXPECT_TRUE(battle_on);
}

TEST_F(BattlePlayTest, SlimeWalkCellsTurnEvery200Ms) {
  StartPlay();
  QuietField();
  Slime& s = PutSlime(0, 0, 300, 2);
  std::set<int> cells;
  int last = s.cell, turns = 0;
  for (int i = 0; i < 60; ++i) {
    spawn_time = NowMs();
    Frame();
    cells.insert(s.cell);
    if (s.cell != last) ++turns;
    last = s.cell;
  }
  EXPECT_EQ(cells, (std::set<int>{0, 1, 2}));
  EXPECT_GE(turns, 4);
  EXPECT_LE(turns, 5);
}

TEST_F(BattlePlayTest, LevelRisesAfterTenSecondsOfPlay) {
  StartPlay();
  const Tick start = level_time;
  while (level == 1) {
    spawn_time = NowMs();
    Frame();
  }
  EXPECT_EQ(level, 2);
  EXPECT_GT(level_time - start, 10000);
  EXPECT_LE(level_time - start, 10017);
}

TEST_F(BattlePlayTest, TwoSlimesThroughOnTheLastLifeEndTheRunAtMinusOne) {
  StartPlay();
  level = 3;
  QuietField();
  life_left = 1;
  PutSlime(0, 801, 200, 2);
  PutSlime(2, 801, 400, 2);
  Frame();
  EXPECT_EQ(life_left, -1);
  EXPECT_TRUE(over_on);
  EXPECT_FALSE(battle_on);
  EXPECT_FALSE(clear_on);
  Frame();
  EXPECT_TRUE(run_over);
  EXPECT_FALSE(run_battle);
}

TEST_F(BattlePlayTest, PauseKeyInTheFrameOfTheLastLifeStillLeavesTheNextRunInPlay) {
  StartPlay();
  QuietField();
  life_left = 1;
  PutSlime(0, 801, 300, 2);
  Frame({kKeyP});
  EXPECT_TRUE(over_on);
  EXPECT_EQ(battle_mode, kModePlay);
  over_on = false;
  StartBattle();
  Frame();
  Frame({kKeyRight});
  EXPECT_EQ(hero_x, 701);  // played, not paused
}

TEST_F(BattlePlayTest, ReachingLevelHundredClearsTheGameAfterThatFramesWave) {
  StartPlay();
  level = 99;
  QuietField();
  spawn_time = NowMs() - 2000;
  level_time = NowMs() - 10001;
  Frame();
  EXPECT_EQ(level, 100);
  EXPECT_TRUE(clear_on);
  EXPECT_FALSE(battle_on);
  EXPECT_FALSE(over_on);
  EXPECT_EQ(battle_mode, kModePlay);
  EXPECT_GT(ActiveSlimes(), 0);  // the wave of that frame came first
}

// The last life can go in the very frame the level reaches 100. The player
// got through level 99, so the game is cleared and game over is not shown:
// only one of the two end screens may take over.
TEST_F(BattlePlayTest, LastLifeLostAsLevelHundredComesClearsTheGame) {
  StartPlay();
  level = 99;
  QuietField();
  life_left = 1;
  PutSlime(5, 801, 300, 2);
  level_time = NowMs() - 10001;
  Frame({kKeyP});
  EXPECT_EQ(level, 100);
  EXPECT_EQ(life_left, 0);
  EXPECT_TRUE(clear_on);
  EXPECT_FALSE(over_on);
  EXPECT_FALSE(battle_on);
  EXPECT_EQ(battle_mode, kModePlay);
  Frame();
  EXPECT_TRUE(run_clear);
  EXPECT_FALSE(run_over);
}

TEST_F(BattlePlayTest, NewRunClearsEverySlimeTheLastRunCouldHaveLeft) {
  StartPlay();
  level = 40;
  QuietField();
  for (int r = 0; r < 40; ++r) PutSlime(r, r * 10.0 - 50, 300, 100);
  battle_on = false;
  StartBattle();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(ActiveSlimes(), 0);
  const int lives = life_left;
  Frames(3);
  EXPECT_EQ(life_left, lives);
}
}  // namespace
