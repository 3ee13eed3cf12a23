#include "game_fixture.h"
#include "shell/scenes.h"

using FrameLoopTest = GameTest;

TEST_F(FrameLoopTest, FirstFrameIsEmptyAndTitleShowsFromTheSecond) {
  Frame();
  EXPECT_EQ(HeadlessFrameCount(), 1);
  EXPECT_TRUE(title_on);
  EXPECT_TRUE(run_title);  // latched at the end of the first frame
  for (int y = 0; y < 600; y += 37)
    for (int x = 0; x < 800; x += 41) ASSERT_EQ(Shown(x, y), 0u) << x << "," << y;
}

TEST_F(FrameLoopTest, PlatformStartFailureReturnsMinusOneAndLoadsNothing) {
  HeadlessFailStart(true);
  EXPECT_EQ(StartUp(), -1);
  EXPECT_EQ(HeadlessFrameCount(), 0);
}

TEST_F(FrameLoopTest, ClosingTheWindowEndsTheLoopAtItsNextTest) {
  Frame();
  HeadlessCloseWindow();
  EXPECT_NE(RunFrame(), 0);
  EXPECT_NE(RunFrame(), 0);
  EXPECT_EQ(HeadlessFrameCount(), 1);
}

TEST_F(FrameLoopTest, ASceneRaisedInAFrameFirstRunsInTheNext) {
  Frame();
  Frame({kKeyZ});  // the title hands over to the menu within its routine
  EXPECT_TRUE(menu_on);
  EXPECT_FALSE(title_on);
  EXPECT_TRUE(run_menu);
  EXPECT_FALSE(run_title);
  // Had the menu (later in the table) run in that same frame, it would have
  // seen Z's first frame and started a battle; held on, Z does nothing.
  Frames(3, {kKeyZ});
  EXPECT_TRUE(menu_on);
  EXPECT_FALSE(battle_on);
}

TEST_F(FrameLoopTest, TwoActiveScenesBothRunInTableOrder) {
  Frames(2);
  over_on = true;  // a second scene, later in the table than the title
  Frame();         // latched: both run from the next frame
  EXPECT_TRUE(run_title && run_over);
  Frame();
  // The game-over banner is drawn over the title's field.
  int red = 0;
  for (int y = 240; y < 300; ++y)
    for (int x = 200; x < 620; ++x) red += Shown(x, y) == 0xFF0000u;
  EXPECT_GT(red, 100);
  EXPECT_NE(Shown(5, 595), 0u) << "the title's field is still under it";
}
