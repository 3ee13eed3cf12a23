// The main menu: the hub between battles. Up and Down move the highlight,
// Z acts on the selected entry, C saves the money.
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "save/money_file.h"
#include "screens/menu_entry.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

namespace {
constexpr int kEntries = 5;
constexpr int kRowHeight = 110;
constexpr int kSelectedX = 210;  // the selected entry stands out to the left
constexpr int kOtherX = 230;

MenuEntry menu_entries[kEntries] = {
    {kSelectedX, 45, "ゲームスタート"}, {kOtherX, 155, "ショップ"},
    {kOtherX, 265, "ヘルプ"},           {kOtherX, 375, "現在のステータス"},
    {kOtherX, 485, "タイトルへ戻る"},
};

// What Z does on each entry. The battle and the title have music of their
// own, so the menu's stops for them.
struct Choice {
  void (*enter)();
  bool stops_music;
};
const Choice kChoices[kEntries] = {
    {StartBattle, true}, {EnterShop, false}, {EnterHelp, false}, {EnterStatus, false},
    {ResetToTitle, true},
};

// The outcome of the last save of this visit, shown under the entries.
enum { kNoNotice, kNoticeSaved, kNoticeFailed };
int save_notice;

void Indent(int selected) {
  for (int k = 0; k < kEntries; ++k) menu_entries[k].x = k == selected ? kSelectedX : kOtherX;
}

void DrawPanel(int row) {
  DrawSprite(0, kRowHeight * row, image_menu_back, 1);
  DrawSprite(0, kRowHeight * row, image_menu_frame, 1);
}

void Save() {
  if (SaveMoney()) {
    save_notice = kNoticeSaved;
    PlayClip(sound_save, kPlayBackground, 1);
  } else {
    save_notice = kNoticeFailed;
  }
}

void MoveCursor() {
  const bool up = KeyPressed(kKeyUp), down = KeyPressed(kKeyDown);
  if (up) {
    menu_cursor = (menu_cursor + kEntries - 1) % kEntries;
    PlayClip(sound_cursor, kPlayBackground, 1);
  }
  if (down) {
    menu_cursor = (menu_cursor + 1) % kEntries;
    PlayClip(sound_cursor, kPlayBackground, 1);
  }
  if (up || down) Indent(menu_cursor);
}

void Choose() {
  const Choice& choice = kChoices[menu_cursor];
  Indent(0);
  if (choice.stops_music) StopClip(sound_menu);
  PlayClip(sound_decide, kPlayBackground, 1);
  choice.enter();
  menu_on = false;
  menu_cursor = 0;
}
}  // namespace

void SetMenuStartValues() {
  Indent(0);
  save_notice = kNoNotice;
}

void EnterMenu() {
  save_notice = kNoNotice;
  menu_on = true;
  // Back from the shop, help or status the music is still on and runs on
  // unbroken. A missing sound reads -1 and is left alone.
  if (IsClipPlaying(sound_menu) == 0) PlayClip(sound_menu, kPlayLoop, 1);
}

void MenuScene() {
  for (int k = 0; k < kEntries; ++k) DrawPanel(k);
  // The selected row shines: its panel added over itself. Drawn before the
  // keys are read, so it follows a move one frame after the indent.
  SetBlend(kBlendAdd, 255);
  DrawPanel(menu_cursor);
  SetBlend(kBlendNone, 0);

  DrawLabel(20, 565, "Zキーで決定", colour_white, 0);
  DrawLabel(170, 565, "↑,↓キーで選択", colour_white, 0);
  DrawLabel(370, 565, "Cキーでセーブ", colour_white, 0);
  if (KeyPressed(kKeyC)) Save();
  if (save_notice == kNoticeSaved) DrawLabel(550, 565, "セーブができました", colour_white, 0);
  if (save_notice == kNoticeFailed) DrawLabel(550, 565, "セーブに失敗しました", colour_white, 0);

  MoveCursor();
  for (const MenuEntry& e : menu_entries) DrawLabelF(e.x, e.y, colour_white, "%s", e.text);

  if (KeyPressed(kKeyZ)) Choose();
}
