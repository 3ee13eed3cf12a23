/*
 * Checks the headless clock. NowMs counts milliseconds from the start and wraps to 0 after
 * 2147483647. TickPlus and TicksSince stay right across that wrap and for ticks still ahead.
 * RandomInt(n) gives each value from 0 to n inclusive at about the same rate.
 */
#include <map>

#include "platform/clock.h"
#include "platform_fixture.h"
#include "shell/ticks.h"

using ClockTest = PlatformTest;

TEST_F(ClockTest, CountsFromStartAndWrapsAfter31Bits) {
  EXPECT_EQ(NowMs(), 0);
  HeadlessAdvanceMs(1234);
  EXPECT_EQ(NowMs(), 1234);
  HeadlessAdvanceMs(2147483647LL - 1234);
  EXPECT_EQ(NowMs(), 2147483647);
  HeadlessAdvanceMs(1);
  EXPECT_EQ(NowMs(), 0);
}

TEST_F(ClockTest, TimersReadTheRightDifferenceAcrossTheWrapAndForFutureTicks) {
  HeadlessAdvanceMs(2147483647LL - 100);
  int tick = NowMs();
  int future = TickPlus(NowMs(), 400);  // lies beyond the wrap
  EXPECT_GE(future, 0);
  EXPECT_EQ(TicksSince(future), -400);
  HeadlessAdvanceMs(300);  // the clock wraps
  EXPECT_EQ(TicksSince(tick), 300);
  EXPECT_EQ(TicksSince(future), -100);
  // 2147483600 + 100 = 2147483700 passes 2147483647, so it wraps to 2147483700 - 2147483648 = 52.
  EXPECT_EQ(TickPlus(2147483600, 100), 52);
}

TEST_F(ClockTest, RandomIntCoversItsWholeRangeEvenly) {
  EXPECT_EQ(RandomInt(0), 0);
  std::map<int, int> seen;
  for (int i = 0; i < 200000; ++i) {
    int r = RandomInt(422);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 422);
    ++seen[r];
  }
  EXPECT_EQ(seen.size(), 423u);
  int counts[3] = {};
  for (int i = 0; i < 300000; ++i) ++counts[RandomInt(2)];
  for (int c : counts) EXPECT_NEAR(c, 100000, 1500);
}
