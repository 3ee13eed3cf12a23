// The help pages: the rules, the controls and the staff list, turned with
// Left and Right. The page number lives in menu_cursor, which the menu
// leaves at 0, so the help always opens on the rules.
#include <span>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"

namespace {
// A text of a page. The Japanese breaks its sentences into lines of its own
// with "\n", 20 pixels apart; another language is cut to the page's width
// instead, and the lines below move down by the rows it takes beyond those.
struct PageLine {
  int x, y;
  const char* text;
};

constexpr int kPageRight = 760;
constexpr int kLinePitch = 20;

// TRANSLATORS: the first help page; the rules are cut into lines to fit
// the page, so write them as running sentences.
const PageLine kRules[] = {
    {180, 140, N_("今回は遊んでいただき、ありがとうございます。")},
    // TRANSLATORS: a heading on the help pages.
    {130, 200, N_("ルール")},
    {180, 240, N_("画面左端から出てくる敵を右端に通さないように\n倒すゲームです。")},
    {180, 280, N_("レベル99を倒すとクリアになります。")},
    {180, 300,
     N_("はじめはあまり高いレベルまでクリア\nできないかもしれません。敵を倒すとお金が\n"
        "もらえますのでそのお金を貯めて、ショップで\n自分自身を強化してクリアを目指してください。")},
};

const PageLine kControls[] = {
    // TRANSLATORS: a heading on the help pages.
    {130, 140, N_("操作方法")},
    {180, 190, N_("移動：矢印キー(↑，→，↓，←)")},
    {180, 240, N_("攻撃：Zキー")},
    {180, 290, N_("ポーズ画面：Pキー")},
};

// Everything in the game was made by this project: the music is rendered
// from its own scores, the pictures painted by its own tools.
const PageLine kStaff[] = {
    // TRANSLATORS: the heading of the third help page, the credits.
    {180, 140, N_("スタッフ一覧")},
    {130, 200, N_("作成者：ヴェルミナサーガ制作プロジェクト")},
    // TRANSLATORS: a heading of the credits: who made the music.
    {130, 240, N_("音楽提供")},
    {180, 260, N_("ヴェルミナサーガ制作プロジェクト")},
    {180, 280, N_("（楽譜から自作のシンセサイザーで生成）")},
    {180, 300, N_("再生：SDL2　読み込み：libmpg123")},
    // TRANSLATORS: a heading of the credits: who made the pictures.
    {130, 340, N_("画像提供")},
    {180, 360, N_("ヴェルミナサーガ制作プロジェクト（自作ツールで生成）")},
    {180, 380, N_("謝辞：SDL2, libpng, libmpg123, FreeType, IPAフォント")},
};

// The keys to the neighbouring pages, along the bottom.
// TRANSLATORS: the keys to the other help pages, along the bottom.
const PageLine kRulesFoot[] = {{300, 490, N_("→キーで操作方法へ")}};
const PageLine kControlsFoot[] = {{100, 490, N_("←キーでルールへ")},
                                  {300, 490, N_("→キーでスタッフ一覧へ")}};
// TRANSLATORS: on the credits page; the page to the left is the controls.
const PageLine kStaffFoot[] = {{100, 490, N_("←キーでヘルプへ")}};

void DrawLines(int x, int y, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    DrawLabel(x, y, line.c_str(), colour_white, 0);
    y += kLinePitch;
  }
}

std::vector<std::string> JapaneseLines(const char* text) {
  std::vector<std::string> lines(1);
  for (const char* c = text; *c; ++c) {
    if (*c == '\n')
      lines.emplace_back();
    else
      lines.back() += *c;
  }
  return lines;
}

void DrawPage(std::span<const PageLine> lines) {
  int shift = 0;
  for (const PageLine& l : lines) {
    const std::vector<std::string> japanese = JapaneseLines(l.text);
    if (JapaneseChosen()) {
      DrawLines(l.x, l.y, japanese);
      continue;
    }
    const std::vector<std::string> shown = WrapText(Tr(l.text), kPageRight - l.x);
    DrawLines(l.x, l.y + shift, shown);
    shift += kLinePitch * (int(shown.size()) - int(japanese.size()));
  }
}

void DrawFoot(std::span<const PageLine> lines) {
  for (const PageLine& l : lines) DrawLabel(l.x, l.y, Tr(l.text), colour_white, 0);
}
}  // namespace

void EnterHelp() { help_on = true; }

void HelpScene() {
  DrawSprite(0, 4, image_page_back, 1);
  DrawSprite(0, 4, image_page_frame, 1);
  SetTextSize(50);
  // TRANSLATORS: the help pages' heading, centred at 50 pixels.
  DrawCentredLabel(310, 75, N_("ヘルプ"), colour_white);
  SetTextSize(20);
  if (menu_cursor == 0) DrawPage(kRules);
  if (menu_cursor == 1) DrawPage(kControls);
  if (menu_cursor == 2) DrawPage(kStaff);
  if (menu_cursor == 0) DrawFoot(kRulesFoot);
  if (menu_cursor == 1) DrawFoot(kControlsFoot);
  if (menu_cursor == 2) DrawFoot(kStaffFoot);
  // TRANSLATORS: bottom right of the help and status pages.
  DrawLabel(580, 490, Tr("Zキーで戻る"), colour_white, 0);

  // Paging sounds even where the page cannot turn further.
  if (KeyPressed(kKeyRight)) {
    if (menu_cursor < 2) ++menu_cursor;
    PlayClip(sound_cursor, kPlayBackground, 1);
  }
  if (KeyPressed(kKeyLeft)) {
    if (menu_cursor > 0) --menu_cursor;
    PlayClip(sound_cursor, kPlayBackground, 1);
  }
  if (KeyPressed(kKeyZ)) {
    PlayClip(sound_decide, kPlayBackground, 1);
    EnterMenu();
    menu_cursor = 0;
    help_on = false;
  }
}
