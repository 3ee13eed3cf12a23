// The help pages and the status page, opened as the menu opens them.
#include "game_fixture.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "screens/shop.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "text_probe.h"

namespace {
class PagesTest : public GameTest {
 protected:
  // The page's scene raised as the menu's Z raises it, and shown once.
  void Open(void (*enter)()) {
    StartGame();
    title_on = false;
    SetTextSize(20);  // as the title leaves it
    menu_cursor = 0;
    enter();
    Frames(2);
  }
  // Starts every sound's instances afresh so a later check sees new plays.
  static void Silence() {
    StopClip(sound_cursor);
    StopClip(sound_decide);
  }
  static bool Playing(int clip) { return IsClipPlaying(clip) == 1; }
};

TEST_F(PagesTest, StatusAtStartValuesAlignsTheColons) {
  Open(EnterStatus);
  EXPECT_TRUE(TextShown(290, 180, "攻撃力  ： 1 "));
  EXPECT_TRUE(TextShown(290, 230, "攻撃速度： 0 "));
  EXPECT_TRUE(TextShown(290, 280, "攻撃範囲： 0 "));
  EXPECT_TRUE(TextShown(290, 330, "移動速度：  10.0 "));  // width 5: a leading blank
  EXPECT_TRUE(TextShown(290, 380, "ライフ  ： 5 "));
  EXPECT_TRUE(TextShown(480, 490, "Zキーで戻る"));
  EXPECT_FALSE(TextShown(290, 330, "移動速度： 10.0 "));
}

TEST_F(PagesTest, StatusShowsBoughtUpgradesAndZReturnsToTheMenu) {
  Open(EnterStatus);
  money = 100000;
  for (int kind : {kPower, kRate, kRange, kMove, kMove, kLife}) BuyUpgrade(kind);
  Frame();
  EXPECT_TRUE(TextShown(290, 180, "攻撃力  ： 2 "));
  EXPECT_TRUE(TextShown(290, 230, "攻撃速度： 50 "));
  EXPECT_TRUE(TextShown(290, 280, "攻撃範囲： 1 "));
  EXPECT_TRUE(TextShown(290, 330, "移動速度：  11.0 "));
  EXPECT_TRUE(TextShown(290, 380, "ライフ  ： 6 "));

  Frames(3, {kKeyZ});  // held: leaves once
  EXPECT_FALSE(status_on);
  EXPECT_TRUE(menu_on);
  if (sound_decide >= 0) {
    EXPECT_TRUE(Playing(sound_decide));
  }
}

TEST_F(PagesTest, HelpOpensOnTheRulesAndTurnsPagesBothWays) {
  Open(EnterHelp);
  EXPECT_TRUE(TextShown(310, 75, "ヘルプ", 50));
  EXPECT_TRUE(TextShown(180, 140, "今回は遊んでいただき、ありがとうございます。"));
  EXPECT_TRUE(TextShown(180, 280, "レベル99を倒すとクリアになります。"));
  EXPECT_TRUE(TextShown(300, 490, "→キーで操作方法へ"));
  EXPECT_TRUE(TextShown(580, 490, "Zキーで戻る"));

  Tap(kKeyRight);
  Frame();
  EXPECT_EQ(menu_cursor, 1);
  EXPECT_TRUE(TextShown(130, 140, "操作方法"));
  EXPECT_TRUE(TextShown(180, 190, "移動：矢印キー(↑，→，↓，←)"));
  EXPECT_TRUE(TextShown(180, 290, "ポーズ画面：Pキー"));
  EXPECT_TRUE(TextShown(100, 490, "←キーでルールへ"));
  EXPECT_TRUE(TextShown(300, 490, "→キーでスタッフ一覧へ"));
  EXPECT_FALSE(TextShown(180, 140, "今回は遊んでいただき、ありがとうございます。"));

  Tap(kKeyRight);
  Frame();
  EXPECT_EQ(menu_cursor, 2);
  EXPECT_TRUE(TextShown(180, 140, "スタッフ一覧"));
  EXPECT_TRUE(TextShown(130, 240, "音楽提供"));
  EXPECT_TRUE(TextShown(130, 340, "画像提供"));
  EXPECT_TRUE(TextShown(100, 490, "←キーでヘルプへ"));

  // The last page stays, the first page stays; each press still sounds.
  struct Case {
    int key, page;
  };
  for (Case c : {Case{kKeyRight, 2}, Case{kKeyLeft, 1}, Case{kKeyLeft, 0}, Case{kKeyLeft, 0}}) {
    Silence();
    Tap(c.key);
    EXPECT_EQ(menu_cursor, c.page);
    if (sound_cursor >= 0) {
      EXPECT_TRUE(Playing(sound_cursor));
    }
  }
}

TEST_F(PagesTest, HelpRightAndLeftTogetherTakeRightFirst) {
  Open(EnterHelp);
  struct Case {
    int from, to;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}}) {
    menu_cursor = c.from;
    Frame({kKeyRight, kKeyLeft});
    Frame();
    EXPECT_EQ(menu_cursor, c.to) << c.from;
  }
}

TEST_F(PagesTest, HelpLeavesWithZAndReopensOnTheRules) {
  Open(EnterHelp);
  Tap(kKeyRight);
  Tap(kKeyRight);
  ASSERT_EQ(menu_cursor, 2);
  Frame({kKeyZ});
  EXPECT_FALSE(help_on);
  EXPECT_TRUE(menu_on);
  EXPECT_EQ(menu_cursor, 0);
  // The menu now runs; back to the help as its entry would do it.
  menu_on = false;
  EnterHelp();
  Frames(2);
  EXPECT_TRUE(TextShown(180, 140, "今回は遊んでいただき、ありがとうございます。"));
}
}  // namespace
