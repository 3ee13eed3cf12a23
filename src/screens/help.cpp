// The help pages: the rules, the controls and the staff list, turned with
// Left and Right. The page number lives in menu_cursor, which the menu
// leaves at 0, so the help always opens on the rules.
#include <span>

#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

namespace {
struct PageLine {
  int x, y;
  const char* text;
};

const PageLine kRules[] = {
    {180, 140, "今回は遊んでいただき、ありがとうございます。"},
    {130, 200, "ルール"},
    {180, 240, "画面左端から出てくる敵を右端に通さないように"},
    {180, 260, "倒すゲームです。"},
    {180, 280, "レベル99を倒すとクリアになります。"},
    {180, 300, "はじめはあまり高いレベルまでクリア"},
    {180, 320, "できないかもしれません。敵を倒すとお金が"},
    {180, 340, "もらえますのでそのお金を貯めて、ショップで"},
    {180, 360, "自分自身を強化してクリアを目指してください。"},
    {300, 490, "→キーで操作方法へ"},
};

const PageLine kControls[] = {
    {130, 140, "操作方法"},
    {180, 190, "移動：矢印キー(↑，→，↓，←)"},
    {180, 240, "攻撃：Zキー"},
    {180, 290, "ポーズ画面：Pキー"},
    {100, 490, "←キーでルールへ"},
    {300, 490, "→キーでスタッフ一覧へ"},
};

// Everything in the game was made by this project: the music is rendered
// from its own scores, the pictures painted by its own tools.
const PageLine kStaff[] = {
    {180, 140, "スタッフ一覧"},
    {130, 200, "作成者：ヴェルミナサーガ制作プロジェクト"},
    {130, 240, "音楽提供"},
    {180, 260, "ヴェルミナサーガ制作プロジェクト"},
    {180, 280, "（楽譜から自作のシンセサイザーで生成）"},
    {180, 300, "再生：SDL2　読み込み：libmpg123"},
    {130, 340, "画像提供"},
    {180, 360, "ヴェルミナサーガ制作プロジェクト（自作ツールで生成）"},
    {180, 380, "謝辞：SDL2, libpng, libmpg123, FreeType, IPAフォント"},
    {100, 490, "←キーでヘルプへ"},
};

void DrawPage(std::span<const PageLine> lines) {
  for (const PageLine& l : lines) DrawLabel(l.x, l.y, l.text, colour_white, 0);
}
}  // namespace

void EnterHelp() { help_on = true; }

void HelpScene() {
  DrawSprite(0, 4, image_page_back, 1);
  DrawSprite(0, 4, image_page_frame, 1);
  SetTextSize(50);
  DrawLabel(310, 75, "ヘルプ", colour_white, 0);
  SetTextSize(20);
  if (menu_cursor == 0) DrawPage(kRules);
  if (menu_cursor == 1) DrawPage(kControls);
  if (menu_cursor == 2) DrawPage(kStaff);
  DrawLabel(580, 490, "Zキーで戻る", colour_white, 0);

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
