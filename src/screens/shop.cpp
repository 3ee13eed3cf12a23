// The shop: five upgrades of the hero at rising prices, bought one or
// several units at a time, sold back all at once with C.
#include "screens/shop.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "screens/menu_entry.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"
#include "shell/ticks.h"

namespace {
constexpr int kKinds = 5;
constexpr int kUnitPrice = 100;      // a unit at rank r costs r * 100 yen
constexpr int kRateRankLimit = 51;   // 50 units of attack speed make 2500
constexpr int kQuantityPaceMs = 50;  // a held quantity key steps this often
constexpr int kMoneyX = 40;
constexpr int kNoticeRight = 760;  // as far from the right as the money from the left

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

// TRANSLATORS: for each upgrade: the selected one's stat (top of the shop),
// then the notice after a purchase (heading, and the stat now), top right.
const UpgradeKind kUpgrades[kKinds] = {
    {&power_rank, &attack_power, 1, &image_sword, N_("攻撃力は %d です"), N_("攻撃力アップ!"),
     N_("攻撃力は %d になりました")},
    {&rate_rank, &attack_speed, 50, &image_speed_icon, N_("攻撃速度は %d です"), N_("攻撃速度アップ!"),
     N_("攻撃速度は %d になりました")},
    {&range_rank, &attack_range, 1, &image_range_icon, N_("攻撃範囲は %d です"), N_("攻撃範囲アップ!"),
     N_("攻撃範囲は %d になりました")},
    {&move_rank, &move_speed, 5, &image_move_icon, N_("移動速度は %5.1f です"), N_("移動速度アップ!"),
     N_("移動速度は %5.1f になりました")},
    {&life_rank, nullptr, 1, &image_life_icon, N_("ライフは %d です"), N_("ライフアップ!"),
     N_("ライフは %d になりました")},
};

// Notices at the top right: 1..5 the kind just raised, then these two.
enum { kNoNotice = 0, kNoticeNoMoney = 6, kNoticeRateMax = 7 };

// TRANSLATORS: the five upgrades, one to a row of the shop and named again
// on the status page.
MenuEntry shop_entries[kKinds] = {
    {150, 80, N_("攻撃力")},   {170, 176, N_("攻撃速度")}, {170, 272, N_("攻撃範囲")},
    {170, 368, N_("移動速度")}, {170, 464, N_("ライフ")},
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
    DrawLabelF(x, y, colour_white, Tr(format), move_speed / 10);
  else if (kind == kLife)
    DrawLabelF(x, y, colour_white, Tr(format), life);
  else
    DrawLabelF(x, y, colour_white, Tr(format), int(*kUpgrades[kind].stat));
}

// The stat as DrawStat prints it, for measuring.
std::string StatText(const char* format, int kind) {
  char text[160];
  if (kind == kMove)
    std::snprintf(text, sizeof text, Tr(format), move_speed / 10);
  else if (kind == kLife)
    std::snprintf(text, sizeof text, Tr(format), life);
  else
    std::snprintf(text, sizeof text, Tr(format), int(*kUpgrades[kind].stat));
  return text;
}

// The prices stand in a column after the longest name of an upgrade, and
// the quantity a fixed step after them.
constexpr int kQuantityAfterPrice = 130;
int PriceColumn() {
  if (JapaneseChosen()) return 320;
  int widest = 0;
  for (const MenuEntry& e : shop_entries) widest = std::max(widest, LabelWidth(Tr(e.text)));
  return std::max(320, 170 + widest + 30);
}

// The quantity a fixed step after the prices, or after the selected price
// when a large total reaches that far.
int QuantityColumn(int price_x) {
  if (JapaneseChosen()) return price_x + kQuantityAfterPrice;
  char price[64];
  std::snprintf(price, sizeof price, Tr("%d 円"), shop_price[menu_cursor]);
  return std::max(price_x + kQuantityAfterPrice, price_x + LabelWidth(price) + 30);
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
  // In another language the selected stat goes under the money, at the left.
  if (JapaneseChosen())
    DrawStat(270, 20, kUpgrades[menu_cursor].describe, menu_cursor);
  else
    DrawStat(kMoneyX, 30, kUpgrades[menu_cursor].describe, menu_cursor);
  for (int k = 0; k < kKinds; ++k)
    DrawSpriteRotated(50, RowY(k) + 45, 2.0, 0, *kUpgrades[k].icon, 1, 0);
}

// The keys in two rows along the bottom. In another language each row is
// centred where the Japanese row stands, its hints a fixed gap apart.
struct Hint {
  int x, y;
  const char* text;
};
const Hint kHints[] = {
    // TRANSLATORS: the shop's key hints, in two rows along the bottom: Z and
    // the selection in the first, the quantity, X and C in the second.
    {220, 545, N_("Zキーで決定")},
    {370, 545, N_("矢印キーで選択(↑,↓)")},
    {100, 570, N_("(→,←)キーで個数選択")},
    {360, 570, N_("Xキーで戻る")},
    // TRANSLATORS: C sells every upgrade back for what it cost.
    {520, 570, N_("Cキーでリセット")},
};
constexpr int kHintGap = 40;

void DrawHintRow(std::span<const Hint> row) {
  const Hint& last = row.back();
  const int centre = (row.front().x + last.x + LabelWidth(last.text)) / 2;
  int width = -kHintGap;
  for (const Hint& h : row) width += LabelWidth(Tr(h.text)) + kHintGap;
  int x = centre - width / 2;
  for (const Hint& h : row) {
    DrawLabel(JapaneseChosen() ? h.x : x, h.y, Tr(h.text), colour_white, 0);
    x += LabelWidth(Tr(h.text)) + kHintGap;
  }
}

void DrawHints() {
  DrawHintRow(std::span(kHints).first(2));
  DrawHintRow(std::span(kHints).subspan(2));
}

void DrawNoticeLine(const char* japanese) {
  const char* shown = Tr(japanese);
  DrawLabel(JapaneseChosen() ? 500 : kNoticeRight - LabelWidth(shown), 10, shown, colour_white, 0);
}

// In another language the notice ends at the right margin instead of
// starting at x 500, its two lines aligned on the left.
void DrawNotice() {
  if (shop_notice >= 1 && shop_notice <= kKinds) {
    const int kind = shop_notice - 1;
    const char* heading = Tr(kUpgrades[kind].raised);
    const int width = std::max(LabelWidth(heading), LabelWidth(StatText(kUpgrades[kind].now, kind).c_str()));
    const int x = JapaneseChosen() ? 500 : kNoticeRight - width;
    DrawLabel(x, 10, heading, colour_white, 0);
    DrawStat(x, 30, kUpgrades[kind].now, kind);
  } else if (shop_notice == kNoticeNoMoney) {
    // TRANSLATORS: the shop's notice, top right, when the money is short.
    DrawNoticeLine(N_("お金が足りません！"));
  } else if (shop_notice == kNoticeRateMax) {
    // TRANSLATORS: the shop's notice, top right: attack speed stops at 2500.
    DrawNoticeLine(N_("攻撃速度は2500がMAXです！"));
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

void SetShopStartValues() {
  IndentRow(0);
  for (int& price : shop_price) price = 0;
  shop_qty = 1;
  qty_step_time = 0;
  shop_notice = kNoNotice;
}

void EnterShop() {
  ResetPrices();
  qty_step_time = NowMs();
  shop_on = true;
}

void ShopScene() {
  DrawPanels();
  DrawHints();
  DrawLabelF(kMoneyX, JapaneseChosen() ? 20 : 10, colour_white, Tr("所持金 %d 円"), money);
  const int price_x = PriceColumn();
  // TRANSLATORS: a price in the shop's rows (yen).
  for (int k = 0; k < kKinds; ++k) DrawLabelF(price_x, 80 + 96 * k, colour_white, Tr("%d 円"), shop_price[k]);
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

  for (const MenuEntry& e : shop_entries) DrawLabelF(e.x, e.y, colour_white, "%s", Tr(e.text));
  // TRANSLATORS: how many units Z buys, in the selected row after its price.
  DrawLabelF(QuantityColumn(price_x), 80 + 96 * menu_cursor, colour_white, Tr("個数 %d こ"), shop_qty);

  if (KeyPressed(kKeyC)) {
    PlayDecide();
    SellEverything();
  }
  if (KeyPressed(kKeyX)) Leave();
  // X and Z together: the shop is already left, so nothing is bought.
  if (KeyPressed(kKeyZ) && shop_on) Buy();
}
