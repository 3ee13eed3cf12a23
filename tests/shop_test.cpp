#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "save/money_file.h"
#include "screens/shop.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "shell/ticks.h"
#include "text_probe.h"

namespace {
class ShopTest : public GameTest {
 protected:
  // The shop, opened from the menu with this much money, shown once.
  void OpenShop(int yen) {
    StartGame();
    title_on = false;
    SetTextSize(20);  // as the title leaves it
    money = yen;
    menu_cursor = 0;
    EnterShop();
    Frames(5);  // more than 50 ms pass before any quantity key
  }
  // Holds a key for n frames, then lets it go for one frame so that the
  // frame presented last shows the outcome (the shop draws before it reads
  // the keys).
  void Hold(int key, int n) {
    for (int i = 0; i < n; ++i) Frame({key});
    Frame();
  }
  bool Price(int row, const char* text) { return TextShown(320, 80 + 96 * row, text); }
  bool Quantity(int row, const char* text) { return TextShown(450, 80 + 96 * row, text); }
};

TEST_F(ShopTest, WorkedExampleBuysThreeUnitsThenSellsThemBack) {
  OpenShop(1000);
  EXPECT_TRUE(TextShown(40, 20, "所持金 1000 円"));
  EXPECT_TRUE(Price(0, "100 円"));
  EXPECT_TRUE(Quantity(0, "個数 1 こ"));
  EXPECT_TRUE(TextShown(270, 20, "攻撃力は 1 です"));

  // 100 + 200 + 300 = 600 is below 1000; a fourth unit would make exactly
  // 1000, which is not offered.
  Hold(kKeyRight, 40);
  EXPECT_TRUE(Quantity(0, "個数 3 こ"));
  EXPECT_TRUE(Price(0, "600 円"));

  Tap(kKeyZ);
  EXPECT_EQ(money, 400);
  EXPECT_EQ(attack_power, 4.0);
  EXPECT_EQ(power_rank, 4);
  EXPECT_TRUE(Price(0, "400 円"));
  EXPECT_TRUE(Quantity(0, "個数 1 こ"));
  EXPECT_TRUE(TextShown(500, 10, "攻撃力アップ!"));
  EXPECT_TRUE(TextShown(500, 30, "攻撃力は 4 になりました"));

  // Saving now stores the money as if everything had been sold.
  SaveMoney();
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(money, 400);

  Tap(kKeyC);
  EXPECT_EQ(money, 1000);
  EXPECT_EQ(attack_power, 1.0);
  EXPECT_EQ(power_rank, 1);
  for (int row = 0; row < 5; ++row) EXPECT_TRUE(Price(row, "100 円")) << row;
  EXPECT_FALSE(TextShown(500, 10, "攻撃力アップ!"));
}

TEST_F(ShopTest, EveryKindGrowsByItsStepAndTheResetUndoesAll) {
  OpenShop(100000);
  for (int row = 0; row < 5; ++row) {
    Tap(kKeyZ);
    Tap(kKeyZ);
    Tap(kKeyDown);
  }
  EXPECT_EQ(attack_power, 3.0);
  EXPECT_EQ(attack_speed, 100.0);
  EXPECT_EQ(attack_range, 2.0);
  EXPECT_EQ(move_speed, 110.0);
  EXPECT_EQ(life, 7);
  EXPECT_EQ(money, 100000 - 5 * 300);
  for (int* rank : {&power_rank, &rate_rank, &range_rank, &move_rank, &life_rank})
    EXPECT_EQ(*rank, 3);

  // Row 3 again: its notice shows movement speed with one decimal.
  for (int i = 0; i < 3; ++i) Tap(kKeyDown);
  Tap(kKeyZ);
  EXPECT_TRUE(TextShown(500, 10, "移動速度アップ!"));
  EXPECT_TRUE(TextShown(500, 30, "移動速度は  11.5 になりました"));
  EXPECT_TRUE(TextShown(270, 20, "移動速度は  11.5 です"));

  Tap(kKeyC);
  EXPECT_EQ(money, 100000);
  EXPECT_EQ(attack_power, 1.0);
  EXPECT_EQ(attack_speed, 0.0);
  EXPECT_EQ(attack_range, 0.0);
  EXPECT_EQ(move_speed, 100.0);
  EXPECT_EQ(life, 5);
  for (int* rank : {&power_rank, &rate_rank, &range_rank, &move_rank, &life_rank})
    EXPECT_EQ(*rank, 1);
}

TEST_F(ShopTest, MoneyEqualToTheTotalBuysButIsNeverOfferedAsQuantity) {
  struct Case {
    int yen;
    const char* quantity;  // after holding Right
    int money_after_z;
  };
  // 300 = 100 + 200 exactly: the second unit is not offered, one is bought.
  OpenShop(0);
  for (Case c : {Case{100, "個数 1 こ", 0}, Case{300, "個数 1 こ", 200}, Case{301, "個数 2 こ", 1}}) {
    SCOPED_TRACE(c.yen);
    Tap(kKeyC);
    money = c.yen;
    Hold(kKeyRight, 30);
    EXPECT_TRUE(Quantity(0, c.quantity));
    Tap(kKeyZ);
    EXPECT_EQ(money, c.money_after_z);
    EXPECT_TRUE(TextShown(500, 10, "攻撃力アップ!"));
  }
}

TEST_F(ShopTest, TooLittleMoneyBuysNothingAndSaysSo) {
  OpenShop(99);
  EXPECT_TRUE(Price(0, "100 円"));
  Tap(kKeyZ);
  EXPECT_EQ(money, 99);
  EXPECT_EQ(power_rank, 1);
  EXPECT_TRUE(TextShown(500, 10, "お金が足りません！"));
}

TEST_F(ShopTest, HeldQuantityKeysStepEvery50MsFromTheSecondFrame) {
  // Frames take 16 or 17 ms, so a step needs four frames after the last.
  struct Case {
    int frames_held;
    const char* quantity;
  };
  OpenShop(1000000);
  for (Case c : {Case{1, "個数 1 こ"}, Case{2, "個数 2 こ"}, Case{5, "個数 2 こ"}, Case{6, "個数 3 こ"},
                 Case{10, "個数 4 こ"}}) {
    SCOPED_TRACE(c.frames_held);
    Tap(kKeyUp);  // moving the selection starts again from quantity 1
    Tap(kKeyDown);
    Frames(4);
    Hold(kKeyRight, c.frames_held);
    EXPECT_TRUE(Quantity(0, c.quantity));
  }

  // A run of one-frame taps is never a hold.
  Tap(kKeyUp);
  Tap(kKeyDown);
  for (int i = 0; i < 20; ++i) {
    Tap(kKeyRight);
    Frames(3);
  }
  EXPECT_TRUE(Quantity(0, "個数 1 こ"));
  Hold(kKeyRight, 6);
  EXPECT_TRUE(Quantity(0, "個数 3 こ"));
  for (int i = 0; i < 20; ++i) {
    Tap(kKeyLeft);
    Frames(3);
  }
  EXPECT_TRUE(Quantity(0, "個数 3 こ"));
  Hold(kKeyLeft, 40);
  EXPECT_TRUE(Quantity(0, "個数 1 こ"));
  EXPECT_TRUE(Price(0, "100 円"));

  // Left at quantity 1 is silent; Right without the money still clicks.
  StopClip(sound_cursor);
  Hold(kKeyLeft, 10);
  EXPECT_EQ(IsClipPlaying(sound_cursor), 0);
  money = 150;
  Hold(kKeyRight, 10);
  EXPECT_EQ(IsClipPlaying(sound_cursor), 1);
  EXPECT_TRUE(Quantity(0, "個数 1 こ"));
}

TEST_F(ShopTest, AttackSpeedStopsAt2500) {
  OpenShop(1000000);
  rate_rank = 49;
  attack_speed = 2400;
  Tap(kKeyDown);
  EXPECT_TRUE(TextShown(270, 20, "攻撃速度は 2400 です"));
  Hold(kKeyRight, 30);
  EXPECT_TRUE(Quantity(1, "個数 2 こ"));
  EXPECT_TRUE(Price(1, "9900 円"));
  EXPECT_TRUE(TextShown(500, 10, "攻撃速度は2500がMAXです！"));

  Tap(kKeyZ);
  EXPECT_EQ(attack_speed, 2500.0);
  EXPECT_EQ(rate_rank, 51);
  EXPECT_EQ(money, 1000000 - 9900);

  Tap(kKeyZ);
  EXPECT_EQ(attack_speed, 2500.0);
  EXPECT_EQ(money, 1000000 - 9900);
  EXPECT_TRUE(TextShown(500, 10, "攻撃速度は2500がMAXです！"));
  Hold(kKeyRight, 30);
  EXPECT_TRUE(Quantity(1, "個数 1 こ"));
}

TEST_F(ShopTest, CeilingNoticeNeedsTheMoneyForTheStepFirst) {
  // The money test comes first: unaffordable steps stay silent.
  OpenShop(5100);
  rate_rank = 50;
  Tap(kKeyDown);
  Hold(kKeyRight, 30);
  EXPECT_FALSE(TextShown(500, 10, "攻撃速度は2500がMAXです！"));
  money = 1000000;
  Hold(kKeyRight, 30);
  EXPECT_TRUE(TextShown(500, 10, "攻撃速度は2500がMAXです！"));
  EXPECT_TRUE(Quantity(1, "個数 1 こ"));
}

TEST_F(ShopTest, MovingTheSelectionResetsPricesAndQuantity) {
  OpenShop(100000);
  Hold(kKeyRight, 10);
  EXPECT_TRUE(Quantity(0, "個数 4 こ"));
  Frame({kKeyDown});
  // The indent and the quantity label follow at once, the prices a frame later.
  EXPECT_TRUE(TextShown(150, 176, "攻撃速度"));
  EXPECT_TRUE(TextShown(170, 80, "攻撃力"));
  EXPECT_TRUE(Quantity(1, "個数 1 こ"));
  Frame();
  EXPECT_TRUE(Price(0, "100 円"));
  Tap(kKeyZ);
  EXPECT_EQ(money, 100000 - 100);
  EXPECT_EQ(attack_speed, 50.0);
  EXPECT_EQ(attack_power, 1.0);

  // Up from the first row wraps to the last.
  Tap(kKeyUp);
  Tap(kKeyUp);
  EXPECT_TRUE(TextShown(150, 464, "ライフ"));
  EXPECT_TRUE(TextShown(270, 20, "ライフは 5 です"));
}

TEST_F(ShopTest, XLeavesForTheMenuAndAComebackStartsClean) {
  OpenShop(1000);
  Tap(kKeyDown);
  Tap(kKeyZ);
  EXPECT_TRUE(TextShown(500, 10, "攻撃速度アップ!"));
  Frame({kKeyX});
  EXPECT_FALSE(shop_on);
  EXPECT_TRUE(menu_on);
  EXPECT_EQ(menu_cursor, 0);
  Frame();
  EXPECT_FALSE(run_shop);

  menu_on = false;
  EnterShop();
  Frames(2);
  EXPECT_TRUE(TextShown(150, 80, "攻撃力"));
  EXPECT_TRUE(TextShown(170, 176, "攻撃速度"));
  EXPECT_TRUE(Quantity(0, "個数 1 こ"));
  EXPECT_TRUE(Price(1, "200 円"));
  EXPECT_FALSE(TextShown(500, 10, "攻撃速度アップ!"));
}

TEST_F(ShopTest, XAndZTogetherLeaveWithoutBuying) {
  OpenShop(1000);
  Hold(kKeyRight, 10);
  Frame({kKeyX, kKeyZ});
  EXPECT_FALSE(shop_on);
  EXPECT_TRUE(menu_on);
  EXPECT_EQ(money, 1000);
  EXPECT_EQ(power_rank, 1);
  EXPECT_EQ(attack_power, 1.0);
}

TEST_F(ShopTest, FromThePauseOverlayXReturnsToThePausedBattle) {
  StartGame();
  title_on = false;
  SetTextSize(20);
  money = 10000;
  talk_pending = false;
  battle_mode = kModePlay;
  StartBattle();
  Frame();
  Tap(kKeyP);
  while (pause_cursor != 1) Tap(kKeyDown);
  const Tick level_clock = level_time;
  Frame({kKeyZ});  // "ショップ"
  ASSERT_TRUE(shop_on);
  ASSERT_FALSE(battle_on);
  Frame();

  // Attack power and a life bought while the run waits; 20 s in the shop.
  Tap(kKeyZ);
  for (int i = 0; i < 4; ++i) Tap(kKeyDown);
  Tap(kKeyZ);
  HeadlessAdvanceMs(20000);
  Frame({kKeyX});
  EXPECT_FALSE(shop_on);
  EXPECT_FALSE(menu_on);
  EXPECT_TRUE(battle_on);
  EXPECT_EQ(battle_mode, kModePause);
  Frame();
  EXPECT_TRUE(run_battle);
  EXPECT_EQ(battle_mode, kModePause);

  // The resume moves the level clock on by the whole time away.
  const Tick away = TicksSince(pause_start);
  Frame({kKeyP});
  ASSERT_EQ(battle_mode, kModePlay);
  EXPECT_EQ(level_time, level_clock + away);
  EXPECT_EQ(level, 1);

  // The new attack power counts: a 2 HP slime falls to one hit. (The resume
  // shifted the first attack's clock too, so the cool-down runs first.)
  EXPECT_EQ(life_left, 5);
  while (TicksSince(attack_time) <= 3000) Frame();
  slimes[0] = Slime{2, hero_x - 30, hero_y - 10, 0, NowMs(), true};
  const int money_before = money;
  Frame({kKeyZ});
  EXPECT_EQ(money, money_before + 50);
  EXPECT_FALSE(slimes[0].active && slimes[0].x > 0);  // gone, or a new one at the left edge

  // The bought life counts from the next run.
  battle_on = false;
  StartBattle();
  EXPECT_EQ(life_left, 6);
}

TEST_F(ShopTest, BuyUpgradeChargesTheRankPrice) {
  StartGame();
  money = 350;
  BuyUpgrade(kLife);
  BuyUpgrade(kLife);
  EXPECT_EQ(life, 7);
  EXPECT_EQ(money, 50);
  EXPECT_EQ(life_rank, 3);
  BuyUpgrade(kLife);
  EXPECT_EQ(life, 7);
  EXPECT_EQ(money, 50);
}
}  // namespace
