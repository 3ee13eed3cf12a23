// The main menu: the hub between battles. Up and Down move the highlight,
// Z acts on the selected entry, C saves the money.
#include <algorithm>

#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "save/money_file.h"
#include "screens/menu_entry.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"

namespace {
constexpr int kEntries = 5;
constexpr int kRowHeight = 110;
constexpr int kSelectedX = 210;  // the selected entry stands out to the left
constexpr int kOtherX = 230;

// TRANSLATORS: the main menu's five entries, one to a wide panel.
MenuEntry menu_entries[kEntries] = {
    {kSelectedX, 45, N_("ゲームスタート")}, {kOtherX, 155, N_("ショップ")},
    {kOtherX, 265, N_("ヘルプ")},           {kOtherX, 375, N_("現在のステータス")},
    {kOtherX, 485, N_("タイトルへ戻る")},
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

// The keys along the bottom, and the save notice after them. In another
// language each follows the one before it a fixed gap after its end.
constexpr int kHintY = 565;
constexpr int kHintGap = 40;
struct Hint {
  int x;
  const char* text;
};
const Hint kHints[] = {
    // TRANSLATORS: key hints along the bottom of the main menu, one line for
    // all three and the save notice.
    {20, N_("Zキーで決定")},
    {170, N_("↑,↓キーで選択")},
    {370, N_("Cキーでセーブ")},
};
constexpr int kNoticeHint = 3;  // the notice's place follows the hints

const char* const kNotices[] = {
    // TRANSLATORS: after the last key hint at the bottom of the main menu.
    N_("セーブができました"),
    N_("セーブに失敗しました"),
};
constexpr int kHintsRight = 780;

// The gap closes up when the hints and the longer notice would not fit
// the line otherwise, so the hints stand still when a notice appears.
int HintX(int index) {
  if (JapaneseChosen()) return index < kNoticeHint ? kHints[index].x : 550;
  int room = kHintsRight - kHints[0].x;
  for (const Hint& h : kHints) room -= LabelWidth(Tr(h.text));
  room -= std::max(LabelWidth(Tr(kNotices[0])), LabelWidth(Tr(kNotices[1])));
  const int gap = std::clamp(room / kNoticeHint, 10, kHintGap);
  int x = kHints[0].x;
  for (int k = 0; k < index; ++k) x += LabelWidth(Tr(kHints[k].text)) + gap;
  return x;
}

void DrawHint(int index, const char* japanese) { DrawLabel(HintX(index), kHintY, Tr(japanese), colour_white, 0); }

void DrawKeyHints() {
  for (int k = 0; k < kNoticeHint; ++k) DrawHint(k, kHints[k].text);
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

  DrawKeyHints();
  if (KeyPressed(kKeyC)) Save();
  if (save_notice == kNoticeSaved) DrawHint(kNoticeHint, kNotices[0]);
  if (save_notice == kNoticeFailed) DrawHint(kNoticeHint, kNotices[1]);

  MoveCursor();
  for (const MenuEntry& e : menu_entries) DrawLabelF(e.x, e.y, colour_white, "%s", Tr(e.text));

  if (KeyPressed(kKeyZ)) Choose();
}
