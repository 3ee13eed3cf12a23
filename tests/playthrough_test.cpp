// The whole game as a player plays it: title, menu, the shop, the first
// battle with its conversation, level 100, the ending and back to the menu.
#include <chrono>
#include <cstdio>

#include "game_fixture.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "text_probe.h"

namespace {
class PlaythroughTest : public GameTest {
 protected:
  void WaitFor(const bool& flag) {
    for (int i = 0; i < 10 && !flag; ++i) Frame();
    ASSERT_TRUE(flag);
  }
  // Holds Right in the shop until the selected row offers this quantity.
  void RaiseQuantityTo(int row, int quantity) {
    char label[32];
    std::snprintf(label, sizeof label, "個数 %d こ", quantity);
    // A step every fourth frame from the second: 4q - 6 frames reach q.
    Frames(4 * quantity - 6, {kKeyRight});
    Frame();
    ASSERT_TRUE(TextShown(450, 80 + 96 * row, label)) << label;
  }
};

TEST_F(PlaythroughTest, FromTitleToEndingWithBoughtUpgrades) {
  const auto wall_start = std::chrono::steady_clock::now();
  // 20 000 000 yen saved from earlier runs.
  WriteMoneyFile({0x00, 0x2D, 0x31, 0x01});
  StartGame();
  ASSERT_EQ(money, 20000000);

  Frames(30);
  Tap(kKeyZ);  // title -> menu
  WaitFor(run_menu);
  Tap(kKeyDown);
  Tap(kKeyZ);  // "ショップ"
  WaitFor(run_shop);
  Frames(4);

  // A sword that kills any slime in one blow, as fast as it can swing,
  // reaching the whole field from the right edge.
  RaiseQuantityTo(0, 200);
  Tap(kKeyZ);
  ASSERT_EQ(attack_power, 201.0);
  Tap(kKeyDown);
  Frames(250, {kKeyRight});  // stops at the 2500 ceiling
  Frame();
  ASSERT_TRUE(TextShown(450, 176, "個数 50 こ"));
  Tap(kKeyZ);
  ASSERT_EQ(attack_speed, 2500.0);
  Tap(kKeyDown);
  RaiseQuantityTo(2, 420);
  Tap(kKeyZ);
  ASSERT_EQ(attack_range, 420.0);
  const int spent = 100 * (200 * 201 / 2 + 50 * 51 / 2 + 420 * 421 / 2);
  ASSERT_EQ(money, 20000000 - spent);
  Tap(kKeyX);
  WaitFor(run_menu);
  ASSERT_EQ(menu_cursor, 0);
  Tap(kKeyZ);  // "ゲームスタート"
  WaitFor(run_battle);

  // The opening conversation, siren included.
  ASSERT_EQ(battle_mode, kModeTalk);
  while (battle_mode == kModeTalk) Tap(kKeyZ);

  // To the right edge, then keep swinging. Every slime that leaves the
  // table in a frame, or is replaced by a newcomer at x -50, was killed
  // (no life is lost), for the reward of the level at that frame.
  const int money_at_start = money;
  long long rewards = 0;
  int64_t battle_frames = 0;
  while (battle_on) {
    Slime before[kSlimeCount];
    for (int i = 0; i < kSlimeCount; ++i) before[i] = slimes[i];
    if (hero_x < 800)
      Frame({kKeyZ, kKeyRight});
    else
      Frame({kKeyZ});
    ++battle_frames;
    for (int i = 0; i < kSlimeCount; ++i)
      if (before[i].active && (!slimes[i].active || slimes[i].x == -50))
        rewards += (level / 10 + 1) * 50;
    ASSERT_EQ(life_left, life) << "a slime got through at level " << level;
    ASSERT_LT(battle_frames, 70000);
  }
  ASSERT_TRUE(clear_on);
  EXPECT_EQ(level, 100);
  EXPECT_EQ(money, money_at_start + rewards);

  // The clear screen after the jingle, then the ending to its last line.
  Frame();
  EXPECT_TRUE(TextShown(200, 210, "ゲームクリア", 60, 0, 0, 255));
  while (talk_step < 14) Tap(kKeyZ);
  EXPECT_TRUE(TextShown(200, 470, "このゲームを遊んでいただき、本当にありがとうございました！"));
  Tap(kKeyZ);
  WaitFor(run_menu);
  EXPECT_FALSE(clear_on);
  EXPECT_EQ(IsClipPlaying(sound_menu), 1);
  EXPECT_EQ(IsClipPlaying(sound_ending), 0);

  // Saving keeps the rewards and pays back every upgrade.
  const int final_money = money;
  Tap(kKeyC);
  const std::vector<unsigned char> file = ReadMoneyFile();
  ASSERT_EQ(file.size(), 4u);
  const int saved = int(unsigned(file[0]) | unsigned(file[1]) << 8 | unsigned(file[2]) << 16 |
                        unsigned(file[3]) << 24);
  EXPECT_EQ(saved, 20000000 + rewards);
  EXPECT_EQ(final_money, 20000000 - spent + rewards);
  // With the fixed seed the waves, and so the rewards, are always the same.
  EXPECT_EQ(rewards, 978600);
  EXPECT_EQ(final_money, 10000100);

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  std::printf("playthrough: %lld frames (%lld in battle), %lld ms of game time, %.1f s to run, "
              "final money %d\n",
              static_cast<long long>(HeadlessFrameCount()), static_cast<long long>(battle_frames),
              static_cast<long long>(HeadlessElapsedMs()), seconds, final_money);
}
}  // namespace
