#include <map>

#include "platform/clock.h"
#include "platform_fixture.h"
#include "shell/ticks.h"

using ClockTest = PlatformTest;

// The clock counts on past every 32-bit limit: weeks, years, and still a
// plain difference gives the time between two ticks, even for a tick set in
// the future or one taken long ago.
TEST_F(ClockTest, CountsFromStartWithoutEverWrapping) {
  EXPECT_EQ(NowMs(), 0);
  HeadlessAdvanceMs(1234);
  EXPECT_EQ(NowMs(), 1234);
  const Tick early = NowMs();
  for (const int64_t reach : {int64_t(1) << 30, int64_t(1) << 31, int64_t(1) << 32, int64_t(1) << 40}) {
    HeadlessAdvanceMs(reach - 100 - NowMs());
    const Tick tick = NowMs();
    const Tick future = NowMs() + 400;
    EXPECT_EQ(tick, reach - 100);
    EXPECT_EQ(TicksSince(future), -400) << reach;
    HeadlessAdvanceMs(300);
    EXPECT_EQ(TicksSince(tick), 300) << reach;
    EXPECT_EQ(TicksSince(future), -100) << reach;
    EXPECT_EQ(TicksSince(early), reach + 200 - 1234) << reach;
    EXPECT_GT(TicksSince(0), 0) << reach;
  }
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
