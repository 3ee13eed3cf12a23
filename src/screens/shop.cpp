// The shop: five upgrades of the hero at rising prices, bought one or
// several units at a time, sold back all at once with C.
#include "screens/shop.h"

#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "screens/menu_entry.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/ticks.h"

namespace {
constexpr int kKinds = 5;
constexpr int kUnitPrice = 100;      // a unit at rank r costs r * 100 yen
constexpr int kRateRankLimit = 51;   // 50 units of attack speed make 2500
constexpr int kQuantityPaceMs = 50;  // a held quantity key steps this often

// What each kind changes. Life is the one whole-number stat.
struct UpgradeKind {
  int* rank;
  double* stat;  // null for life
  double step;
  const int* icon;
  const char* describe;  // the selected kind, top of the screen
  const char* raised;    // notice heading after a purchase
  const char* now;       // notice line after a purchase
};

const UpgradeKind kUpgrades[kKinds] = {
    {&power_rank, &attack_power, 1, &image_sword, "攻撃力は %d です", "攻撃力アップ!",
     "攻撃力は %d になりました"},
    {&rate_rank, &attack_speed, 50, &image_speed_icon, "攻撃速度は %d です", "攻撃速度アップ!",
     "攻撃速度は %d になりました"},
    {&range_rank, &attack_range, 1, &image_range_icon, "攻撃範囲は %d です", "攻撃範囲アップ!",
     "攻撃範囲は %d になりました"},
    {&move_rank, &move_speed, 5, &image_move_icon, "移動速度は %5.1f です", "移動速度アップ!",
     "移動速度は %5.1f になりました"},
    {&life_rank, nullptr, 1, &image_life_icon, "ライフは %d です", "ライフアップ!",
     "ライフは %d になりました"},
};

// Notices at the top right: 1..5 the kind just raised, then these two.
enum { kNoNotice = 0, kNoticeNoMoney = 6, kNoticeRateMax = 7 };

MenuEntry shop_entries[kKinds] = {
    {150, 80, "攻撃力"},   {170, 176, "攻撃速度"}, {170, 272, "攻撃範囲"},
    {170, 368, "移動速度"}, {170, 464, "ライフ"},
};
int shop_price[kKinds];  // selected row: total for shop_qty units; others: one unit
int shop_qty = 1;
Tick qty_step_time;
int shop_notice;

int RowY(int kind) { return 60 + 96 * kind; }

void GrowStat(int kind, int units) {
  const UpgradeKind& u = kUpgrades[kind];
  if (u.stat)
    *u.stat += units * u.step;
  else
    life += units;
}

// The stat as the shop's texts print it: whole numbers, movement speed in
// pixels per ten frames with one decimal.
void DrawStat(int x, int y, const char* format, int kind) {
  if (kind == kMove)
    DrawLabelF(x, y, colour_white, format, move_speed / 10);
  else if (kind == kLife)
    DrawLabelF(x, y, colour_white, format, life);
  else
    DrawLabelF(x, y, colour_white, format, int(*kUpgrades[kind].stat));
}

void ResetPrices() {
  for (int k = 0; k < kKinds; ++k) shop_price[k] = *kUpgrades[k].rank * kUnitPrice;
  shop_qty = 1;
}

void IndentRow(int row) {
  for (int k = 0; k < kKinds; ++k) shop_entries[k].x = k == row ? 150 : 170;
}

void DrawPanels() {
  for (int k = 0; k < kKinds; ++k) {
    DrawSprite(0, RowY(k), image_shop_back, 1);
    DrawSprite(0, RowY(k), image_shop_frame, 1);
  }
  // The selected row shines: the same panel added over itself.
  SetBlend(kBlendAdd, 255);
  DrawSprite(0, RowY(menu_cursor), image_shop_back, 1);
  DrawSprite(0, RowY(menu_cursor), image_shop_frame, 1);
  SetBlend(kBlendNone, 0);
  DrawStat(270, 20, kUpgrades[menu_cursor].describe, menu_cursor);
  for (int k = 0; k < kKinds; ++k)
    DrawSpriteRotated(50, RowY(k) + 45, 2.0, 0, *kUpgrades[k].icon, 1, 0);
}

void DrawHints() {
  DrawLabel(220, 545, "Zキーで決定", colour_white, 0);
  DrawLabel(370, 545, "矢印キーで選択(↑,↓)", colour_white, 0);
  DrawLabel(100, 570, "(→,←)キーで個数選択", colour_white, 0);
  DrawLabel(360, 570, "Xキーで戻る", colour_white, 0);
  DrawLabel(520, 570, "Cキーでリセット", colour_white, 0);
}

void DrawNotice() {
  if (shop_notice >= 1 && shop_notice <= kKinds) {
    const int kind = shop_notice - 1;
    DrawLabel(500, 10, kUpgrades[kind].raised, colour_white, 0);
    DrawStat(500, 30, kUpgrades[kind].now, kind);
  } else if (shop_notice == kNoticeNoMoney) {
    DrawLabel(500, 10, "お金が足りません！", colour_white, 0);
  } else if (shop_notice == kNoticeRateMax) {
    DrawLabel(500, 10, "攻撃速度は2500がMAXです！", colour_white, 0);
  }
}

void PlayCursor() { PlayClip(sound_cursor, kPlayBackground, 1); }
void PlayDecide() { PlayClip(sound_decide, kPlayBackground, 1); }

// Left and Right step the quantity while held, one step per 50 ms; a tap of
// a single frame is not a hold and does nothing.
void StepQuantity() {
  const int c = menu_cursor;
  const int rank = *kUpgrades[c].rank;
  if (KeyHeld(kKeyLeft) && shop_qty > 1 && TicksSince(qty_step_time) > kQuantityPaceMs) {
    PlayCursor();
    --shop_qty;
    shop_price[c] -= (rank + shop_qty) * kUnitPrice;
    qty_step_time = NowMs();
  }
  if (KeyHeld(kKeyRight) && TicksSince(qty_step_time) > kQuantityPaceMs) {
    PlayCursor();
    const int next = (rank + shop_qty) * kUnitPrice;
    // The total must stay strictly below the money; 64-bit so that a huge
    // balance cannot wrap the sum.
    if (static_cast<long long>(shop_price[c]) + next < money) {
      if (c == kRate && rate_rank + shop_qty >= kRateRankLimit) {
        shop_notice = kNoticeRateMax;
      } else {
        shop_price[c] += next;
        ++shop_qty;
      }
    }
    qty_step_time = NowMs();
  }
}

// Sells every unit back at the price it was bought for.
void SellEverything() {
  for (int k = 0; k < kKinds; ++k) {
    int& rank = *kUpgrades[k].rank;
    while (rank > 1) {
      --rank;
      AddMoney(rank * kUnitPrice);
      GrowStat(k, -1);
    }
  }
  shop_notice = kNoNotice;
  ResetPrices();
}

void Leave() {
  PlayDecide();
  IndentRow(0);
  if (shop_from_pause == 0) {
    EnterMenu();
  } else {
    // Back to the paused battle as it was: no new run.
    battle_on = true;
    shop_from_pause = 0;
  }
  shop_on = false;
  menu_cursor = 0;
  shop_notice = kNoNotice;
}

void Buy() {
  PlayDecide();
  const int c = menu_cursor;
  if (c == kRate && rate_rank >= kRateRankLimit) {
    shop_notice = kNoticeRateMax;
    return;
  }
  for (int n = 0; n < shop_qty; ++n) BuyUpgrade(c);
  ResetPrices();
}
}  // namespace

void BuyUpgrade(int kind) {
  int& rank = *kUpgrades[kind].rank;
  const int price = rank * kUnitPrice;
  if (money < price) {
    shop_notice = kNoticeNoMoney;
    return;
  }
  GrowStat(kind, 1);
  money -= price;
  ++rank;
  shop_notice = kind + 1;
}

void EnterShop() {
  ResetPrices();
  qty_step_time = NowMs();
  shop_on = true;
}

void ShopScene() {
  DrawPanels();
  DrawHints();
  DrawLabelF(40, 20, colour_white, "所持金 %d 円", money);
  for (int k = 0; k < kKinds; ++k) DrawLabelF(320, 80 + 96 * k, colour_white, "%d 円", shop_price[k]);
  DrawNotice();

  const bool up = KeyPressed(kKeyUp), down = KeyPressed(kKeyDown);
  if (up) {
    menu_cursor = (menu_cursor + 4) % kKinds;
    PlayCursor();
  }
  if (down) {
    menu_cursor = (menu_cursor + 1) % kKinds;
    PlayCursor();
  }
  StepQuantity();
  if (up || down) {
    ResetPrices();
    IndentRow(menu_cursor);
  }

  for (const MenuEntry& e : shop_entries) DrawLabelF(e.x, e.y, colour_white, "%s", e.text);
  DrawLabelF(450, 80 + 96 * menu_cursor, colour_white, "個数 %d こ", shop_qty);

  if (KeyPressed(kKeyC)) {
    PlayDecide();
    SellEverything();
  }
  if (KeyPressed(kKeyX)) Leave();
  // X and Z together: the shop is already left, so nothing is bought.
  if (KeyPressed(kKeyZ) && shop_on) Buy();
}
