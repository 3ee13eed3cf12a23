// The game-over screen: the red banner and its tune, and Z back to the menu.
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/scenes.h"

namespace {
class GameOverTest : public GameTest {
 protected:
  // A run in play whose last life goes in the next frame, Z kept down.
  void LoseRun() {
    StartGame();
    title_on = false;
    talk_pending = false;
    battle_mode = kModePlay;
    StartBattle();
    Frame({kKeyZ});
    life_left = 1;
    slimes[0] = Slime{2, 801, 300, 0, NowMs(), true};
    Frame({kKeyZ});
    ASSERT_TRUE(over_on);
    ASSERT_FALSE(battle_on);
  }
  static bool Playing(int clip) { return IsClipPlaying(clip) == 1; }
  // Pixels of one colour inside a box of the presented frame.
  int Count(uint32_t colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Shown(x, y) == colour;
    return n;
  }
};

TEST_F(GameOverTest, LosingTheLastLifeStopsTheBattleMusicAndPlaysTheTuneOnce) {
  LoseRun();
  if (sound_battle >= 0) {
    EXPECT_FALSE(Playing(sound_battle));
  }
  if (sound_game_over >= 0) {
    EXPECT_TRUE(Playing(sound_game_over));
    HeadlessAdvanceMs(120000);  // left alone, the tune ends and does not loop
    Frame();
    EXPECT_FALSE(Playing(sound_game_over));
    EXPECT_TRUE(over_on);
  }
}

TEST_F(GameOverTest, ShowsTheRedBannerAndHintOnAnEmptyScreen) {
  LoseRun();
  Frame();
  EXPECT_GT(Count(0xFF0000, 200, 240, 800, 310), 500);
  EXPECT_GT(Count(0xFFFFFF, 280, 480, 800, 505), 100);
  // Nothing else: the field is gone.
  EXPECT_EQ(Count(0x000000, 0, 0, 800, 230), 800 * 230);
  EXPECT_EQ(Count(0x000000, 0, 320, 800, 470), 800 * 150);
}

TEST_F(GameOverTest, OnlyAFreshZLeadsBackToTheMenu) {
  LoseRun();
  Frames(5, {kKeyZ});  // the attack key still down from the battle
  EXPECT_TRUE(over_on);
  EXPECT_FALSE(menu_on);
  Frame();
  Frame({kKeyZ});
  EXPECT_FALSE(over_on);
  EXPECT_TRUE(menu_on);
  if (sound_game_over >= 0) {
    EXPECT_FALSE(Playing(sound_game_over));
  }
  Frame();
  EXPECT_TRUE(run_menu);
  EXPECT_FALSE(run_over);
}
}  // namespace
