// The largest amount the money file can hold, 2,147,483,647 yen: every
// place that adds to the money stops there instead of wrapping to a debt.
#include <climits>

#include "game_fixture.h"
#include "platform/clock.h"
#include "save/money_file.h"
#include "screens/shop.h"
#include "shell/scenes.h"
#include "text_probe.h"

namespace {
using Bytes = std::vector<unsigned char>;
using MoneyLimitTest = GameTest;

const Bytes kMost = {0xFF, 0xFF, 0xFF, 0x7F};

// A slime in reach of a hero at (400, 300) that dies on the next swing.
void SlimeInReach() {
  for (Slime& s : slimes) s.active = false;
  spawn_time = level_time = NowMs();
  hero_x = 400;
  hero_y = 300;
  attack_time = 3000;
  slimes[0] = Slime{1, 370, 280, 0, NowMs(), true};
}

TEST_F(MoneyLimitTest, EveryAdditionStopsAtTheLargestAmount) {
  struct Case {
    const char* name;
    bool sell_back;  // else a kill
    int money;
    int power_rank;  // units bought plus 1
    int expected;
  };
  // Kills first: the battle keeps running from case to case until the
  // shop takes over.
  const Case cases[] = {
      {"kill reward at the limit", false, INT_MAX, 1, INT_MAX},
      {"kill reward just under it", false, INT_MAX - 20, 1, INT_MAX},
      {"kill reward far below it", false, 1000, 1, 1050},
      {"selling back at the limit", true, INT_MAX, 4, INT_MAX},
      {"selling back across it", true, INT_MAX - 350, 4, INT_MAX},
      {"selling back far below it", true, 1000, 4, 1600},
  };
  StartPlay();
  SetTextSize(20);  // as the title leaves it
  for (const Case& c : cases) {
    level = 1;
    money = c.money;
    power_rank = c.power_rank;
    attack_power = c.power_rank;
    if (c.sell_back) {
      battle_on = false;
      EnterShop();
      Frame();
      Tap(kKeyC);
      EXPECT_EQ(power_rank, 1) << c.name;
      EXPECT_TRUE(TextShown(40, 20, ("所持金 " + std::to_string(c.expected) + " 円").c_str()))
          << c.name;
    } else {
      SlimeInReach();
      Frame({kKeyZ});
      EXPECT_FALSE(slimes[0].active) << c.name;
      Frame();
    }
    EXPECT_EQ(money, c.expected) << c.name;
  }
}

// Buy an upgrade at the limit, earn a reward and save: the file holds the
// largest amount, never a debt, and the shop still shows it.
TEST_F(MoneyLimitTest, SaveAtTheLimitKeepsTheLargestAmount) {
  WriteMoneyFile(kMost);
  StartPlay();
  ASSERT_EQ(money, INT_MAX);
  BuyUpgrade(0);
  ASSERT_EQ(money, INT_MAX - 100);
  SlimeInReach();
  Frame({kKeyZ});
  EXPECT_EQ(money, INT_MAX - 50);
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(ReadMoneyFile(), kMost);
  EXPECT_EQ(money, INT_MAX - 50);
  EXPECT_EQ(power_rank, 2);

  // Ranks worth more than the room left: still the largest amount.
  money = INT_MAX;
  power_rank = rate_rank = range_rank = move_rank = life_rank = 40;
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(ReadMoneyFile(), kMost);
  LoadMoney();
  EXPECT_EQ(money, INT_MAX);
}

// A debt in the file is the player's own: loading keeps it and saving it
// back with refunds adds them as usual.
TEST_F(MoneyLimitTest, LoadedDebtStaysAsItIs) {
  WriteMoneyFile({0x00, 0x00, 0x00, 0x80});
  StartGame();
  EXPECT_EQ(money, INT_MIN);
  power_rank = 2;
  EXPECT_TRUE(SaveMoney());
  EXPECT_EQ(ReadMoneyFile(), (Bytes{0x64, 0x00, 0x00, 0x80}));
  EXPECT_EQ(money, INT_MIN);
}
}  // namespace
