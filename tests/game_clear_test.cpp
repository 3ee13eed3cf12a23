// The game-clear screen: the frozen field and banner after the jingle, the
// ending conversation in three screens, and the way back to the menu.
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "text_probe.h"

namespace {
class GameClearTest : public GameTest {
 protected:
  // A run in play whose level reaches 100 in the next frame: that frame is
  // the last battle frame, the clear screen runs from the one after.
  void ClearTheGame() {
    StartGame();
    title_on = false;
    SetTextSize(20);  // as the title leaves it
    talk_pending = false;
    battle_mode = kModePlay;
    StartBattle();
    Frame();
    level = 100;
    Frame();
    ASSERT_TRUE(clear_on);
    ASSERT_FALSE(battle_on);
  }
  // Z for one frame, then the next frame shown.
  void Next() {
    Tap(kKeyZ);
  }
  static bool Playing(int clip) { return IsClipPlaying(clip) == 1; }
};

TEST_F(GameClearTest, JinglePlaysOnceBeforeTheClearScreenIsFirstShown) {
  ClearTheGame();
  ASSERT_GE(sound_jingle, 0) << "needs music/clear1.mp3";
  const auto banner = LabelPixels(200, 210, "ゲームクリア", 60, 0, 0, 255);
  EXPECT_FALSE(PixelsShown(banner));
  EXPECT_FALSE(Playing(sound_battle));

  // While the jingle holds the game the window keeps the last battle frame.
  int pumps_with_jingle = 0;
  bool banner_during_jingle = false;
  HeadlessOnPump([&] {
    if (!Playing(sound_jingle)) return;
    ++pumps_with_jingle;
    banner_during_jingle = banner_during_jingle || PixelsShown(banner);
  });
  const int64_t before = HeadlessElapsedMs();
  Frame();
  const int64_t waited = HeadlessElapsedMs() - before;
  HeadlessOnPump(nullptr);
  EXPECT_GT(pumps_with_jingle, 100);
  EXPECT_FALSE(banner_during_jingle);
  EXPECT_GT(waited, 500);
  EXPECT_FALSE(Playing(sound_jingle));
  EXPECT_TRUE(PixelsShown(banner));
  EXPECT_TRUE(TextShown(250, 470, "姫&勇者：ゲームクリアおめでとう！"));
  EXPECT_TRUE(TextShown(660, 560, "Zキーで次へ"));
  EXPECT_TRUE(TextShown(250, 10, "レベル 100 "));

  // No second wait on step 1, nor later.
  const int64_t next = HeadlessElapsedMs();
  Frames(3);
  EXPECT_LE(HeadlessElapsedMs() - next, 3 * 17);
  EXPECT_FALSE(Playing(sound_ending));
}

TEST_F(GameClearTest, EndingRunsInThreeScreensOneStepPerPress) {
  ClearTheGame();
  Frame();
  Frames(20, {kKeyZ});  // held: one step only
  EXPECT_EQ(talk_step, 2);
  Frame();
  EXPECT_TRUE(TextShown(30, 400, "姫："));
  EXPECT_FALSE(TextShown(250, 470, "姫&勇者：ゲームクリアおめでとう！"));
  if (sound_ending >= 0) {
    EXPECT_TRUE(Playing(sound_ending));
  }

  // The first screen builds up to six lines.
  while (talk_step < 7) Next();
  EXPECT_TRUE(TextShown(30, 425, "勇者："));
  EXPECT_TRUE(TextShown(30, 475, "姫："));
  EXPECT_TRUE(TextShown(90, 525, "もう終わったことですし、気にしないでくださいな。"));

  // The second screen starts empty.
  Next();
  EXPECT_TRUE(TextShown(30, 400, "勇者："));
  EXPECT_FALSE(TextShown(30, 425, "勇者："));
  EXPECT_FALSE(TextShown(90, 525, "もう終わったことですし、気にしないでくださいな。"));
  while (talk_step < 12) Next();
  for (int y : {400, 450, 500}) EXPECT_TRUE(TextShown(30, y, "勇者：")) << y;
  for (int y : {425, 475}) EXPECT_TRUE(TextShown(30, y, "姫：")) << y;
  EXPECT_TRUE(TextShown(90, 500, "はい、それでは失礼します。"));

  // Step 13 replaces those five lines with six new ones at once.
  Next();
  EXPECT_EQ(talk_step, 13);
  EXPECT_TRUE(TextShown(30, 400, "姫："));
  for (int y : {425, 450, 475, 500}) EXPECT_FALSE(TextShown(30, y, "勇者：")) << y;
  EXPECT_FALSE(TextShown(30, 425, "姫："));
  EXPECT_TRUE(TextShown(90, 400, "画面の前のあなたも、遊んでくれてありがとう！"));
  EXPECT_TRUE(TextShown(90, 475, "お便りは、このゲームの作成者までどうぞ。"));
  EXPECT_TRUE(TextShown(90, 525, "それと、このゲームに使う画像素材も募集中ですわ！"));
  if (sound_ending >= 0) {
    EXPECT_TRUE(Playing(sound_ending));
  }

  Next();
  EXPECT_EQ(talk_step, 14);
  EXPECT_TRUE(TextShown(200, 470, "このゲームを遊んでいただき、本当にありがとうございました！"));
  EXPECT_FALSE(TextShown(90, 400, "画面の前のあなたも、遊んでくれてありがとう！"));
}

TEST_F(GameClearTest, ZOnTheLastStepReturnsToTheMenuWithItsMusic) {
  ClearTheGame();
  const int money_at_clear = money;
  while (talk_step < 14) Next();
  EXPECT_TRUE(clear_on);
  Frame({kKeyZ});
  EXPECT_FALSE(clear_on);
  EXPECT_TRUE(menu_on);
  Frame();
  EXPECT_FALSE(run_clear);
  EXPECT_EQ(money, money_at_clear);
  EXPECT_EQ(level, 100);
  if (sound_ending >= 0) {
    EXPECT_FALSE(Playing(sound_ending));
    EXPECT_TRUE(Playing(sound_menu));
  }
}
}  // namespace
