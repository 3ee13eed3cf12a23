// The opening conversation: the first battle of a program run starts with
// it, one step per fresh Z, the alarm holding the game, then play.
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "shell/ticks.h"
#include "text_probe.h"

namespace {
class ConversationTest : public GameTest {
 protected:
  // The menu's "ゲームスタート" in a fresh program run; the conversation
  // shows from the next frame.
  void FirstBattle() {
    StartGame();
    title_on = false;
    SetTextSize(20);  // as the title leaves it
    StartBattle();
    Frames(2);
  }
  void StepTo(int step) {
    while (talk_step < step) Tap(kKeyZ);
    Frame();
  }
  static bool Playing(int clip) { return IsClipPlaying(clip) == 1; }
  static bool AnySlime() {
    for (const Slime& s : slimes)
      if (s.active) return true;
    return false;
  }
};

TEST_F(ConversationTest, OneStepPerFreshZAndOnlyInTheFirstBattle) {
  FirstBattle();
  EXPECT_EQ(battle_mode, kModeTalk);
  EXPECT_EQ(talk_step, 1);
  Frames(30, {kKeyZ});
  EXPECT_EQ(talk_step, 2);
  Frame();
  Frames(30, {kKeyZ});
  EXPECT_EQ(talk_step, 3);
  Frame();
  for (int step = 4; step <= 19; ++step) {
    Tap(kKeyZ);
    EXPECT_EQ(talk_step, step);
    EXPECT_EQ(battle_mode, kModeTalk);
  }
  EXPECT_TRUE(talk_pending);
  Tap(kKeyZ);
  EXPECT_EQ(battle_mode, kModePlay);
  EXPECT_FALSE(talk_pending);
  EXPECT_EQ(talk_step, 19);

  // A later battle of the same program run opens in play, with its music.
  battle_on = false;
  StopClip(sound_battle);
  Frame();
  StartBattle();
  Frames(2);
  EXPECT_EQ(battle_mode, kModePlay);
  if (sound_battle >= 0) {
    EXPECT_TRUE(Playing(sound_battle));
  }
}

TEST_F(ConversationTest, BoxFillsWithinABlockAndStartsEmptyWithTheNext) {
  FirstBattle();
  EXPECT_TRUE(TextShown(660, 560, "Zキーで次へ"));
  EXPECT_TRUE(TextShown(250, 10, "レベル 1 "));
  EXPECT_TRUE(TextShown(80, 10, "ライフ 5 "));
  EXPECT_TRUE(TextShown(300, 470, "ある日、とあるお城にて……"));

  // Step 8 shows the princess's and the hero's labels of steps 2 to 8.
  StepTo(8);
  for (int y : {400, 475, 550}) EXPECT_TRUE(TextShown(30, y, "姫：")) << y;
  for (int y : {450, 525}) EXPECT_TRUE(TextShown(30, y, "勇者：")) << y;
  EXPECT_FALSE(TextShown(300, 470, "ある日、とあるお城にて……"));

  StepTo(9);
  EXPECT_TRUE(TextShown(30, 400, "勇者："));
  EXPECT_TRUE(TextShown(90, 400, "（それは困る……）"));
  for (int y : {475, 550}) EXPECT_FALSE(TextShown(30, y, "姫：")) << y;

  StepTo(10);
  EXPECT_TRUE(TextShown(270, 460, "姫："));
  EXPECT_TRUE(TextShown(270, 485, "勇者："));
  EXPECT_FALSE(TextShown(30, 400, "勇者："));

  StepTo(11);
  EXPECT_TRUE(TextShown(240, 470, "兵士："));

  StepTo(15);
  EXPECT_TRUE(TextShown(90, 475, "逃げるんじゃありません！　さっさと行きなさい！　ﾄﾞｶｯ"));
  EXPECT_TRUE(TextShown(30, 400, "姫："));
  EXPECT_TRUE(TextShown(30, 450, "勇者："));

  StepTo(18);
  EXPECT_TRUE(TextShown(90, 425, "Zキーで攻撃、十字キーで移動ですわ。"));
  EXPECT_TRUE(TextShown(90, 450, "Pキーを押せば、ポーズ画面が開きますの。"));
  EXPECT_FALSE(TextShown(90, 475, "逃げるんじゃありません！　さっさと行きなさい！　ﾄﾞｶｯ"));
  StepTo(19);
  EXPECT_TRUE(TextShown(30, 525, "勇者："));
}

TEST_F(ConversationTest, CastleMusicThenTheSirenHoldsTheGameThenBattleMusic) {
  FirstBattle();
  ASSERT_GE(sound_siren, 0) << "needs music/siren.mp3";
  EXPECT_TRUE(Playing(sound_castle));
  EXPECT_FALSE(Playing(sound_battle));
  StepTo(9);
  EXPECT_TRUE(Playing(sound_castle));

  // The Z at step 9; the next frame waits for the whole siren before its
  // lines are drawn and presented.
  Frame({kKeyZ});
  bool siren_heard = false;
  HeadlessOnPump([&] { siren_heard = siren_heard || Playing(sound_siren); });
  const int64_t before = HeadlessElapsedMs();
  const int64_t frames = HeadlessFrameCount();
  Frame();
  const int64_t waited = HeadlessElapsedMs() - before;
  HeadlessOnPump(nullptr);
  EXPECT_EQ(HeadlessFrameCount(), frames + 1);
  EXPECT_TRUE(siren_heard);
  EXPECT_GT(waited, 500);
  EXPECT_FALSE(Playing(sound_siren));
  EXPECT_FALSE(Playing(sound_castle));
  EXPECT_TRUE(Playing(sound_battle));
  EXPECT_TRUE(TextShown(270, 460, "姫："));

  // Only once: staying on step 10 does not wait again.
  const int64_t again = HeadlessElapsedMs();
  Frame();
  EXPECT_LE(HeadlessElapsedMs() - again, 17);
}

TEST_F(ConversationTest, PlayStartsWithFreshClocksAfterTheLastZ) {
  FirstBattle();
  StepTo(19);
  HeadlessAdvanceMs(60000);  // a long read: talking time does not count
  Frame();
  EXPECT_EQ(level, 1);
  // The scenes of a frame see the clock as it was before the frame's present.
  Tick at = NowMs();
  Frame({kKeyZ});
  const int last_z = at;
  EXPECT_EQ(battle_mode, kModePlay);
  EXPECT_EQ(spawn_time, last_z);
  EXPECT_EQ(level_time, last_z);

  do {
    at = NowMs();
    Frame();
    ASSERT_LT(at - last_z, 5000);
  } while (!AnySlime());
  // The first frame more than 1000 ms after the Z.
  EXPECT_GT(at - last_z, 1000);
  EXPECT_LE(at - last_z, 1017);

  do {
    at = NowMs();
    Frame();
    ASSERT_LT(at - last_z, 12000);
  } while (level == 1);
  EXPECT_GT(at - last_z, 10000);
  EXPECT_LE(at - last_z, 10017);
}

TEST_F(ConversationTest, ZStillDownWhenPlayStartsAttacksAtOnce) {
  FirstBattle();
  StepTo(19);
  Frames(3, {kKeyZ});
  EXPECT_EQ(battle_mode, kModePlay);
  EXPECT_TRUE(swinging || swing_frame > 0);
  EXPECT_NE(attack_time, 3000);
}
}  // namespace
