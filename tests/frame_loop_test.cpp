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
