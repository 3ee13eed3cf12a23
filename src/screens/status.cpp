// The status page: the hero's five stats as the shop has left them.
#include <algorithm>
#include <cstdio>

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
constexpr int kLeft = 290;
constexpr int kGap = 10;

// In another language the names stand in one column and the values in the
// next one, after the widest name.
struct StatRow {
  int y;
  const char* name;
};
const StatRow kRows[] = {
    {180, N_("攻撃力")}, {230, N_("攻撃速度")}, {280, N_("攻撃範囲")}, {330, N_("移動速度")}, {380, N_("ライフ")},
};

void DrawTranslatedStats() {
  // TRANSLATORS: a stat's name on the status page; its value follows.
  const char* name_format = Tr("%s：");
  char names[5][160];
  int widest = 0;
  for (int k = 0; k < 5; ++k) {
    std::snprintf(names[k], sizeof names[k], name_format, Tr(kRows[k].name));
    widest = std::max(widest, LabelWidth(names[k]));
  }
  for (int k = 0; k < 5; ++k) DrawLabel(kLeft, kRows[k].y, names[k], colour_white, 0);
  const int x = kLeft + widest + kGap;
  DrawLabelF(x, kRows[0].y, colour_white, "%d", int(attack_power));
  DrawLabelF(x, kRows[1].y, colour_white, "%d", int(attack_speed));
  DrawLabelF(x, kRows[2].y, colour_white, "%d", int(attack_range));
  DrawLabelF(x, kRows[3].y, colour_white, "%.1f", move_speed / 10);
  DrawLabelF(x, kRows[4].y, colour_white, "%d", life);
}
}  // namespace

void EnterStatus() { status_on = true; }

void StatusScene() {
  DrawSprite(0, 4, image_page_back, 1);
  DrawSprite(0, 4, image_page_frame, 1);
  if (JapaneseChosen()) {
    // Two ASCII blanks after the three-character names line the colons up.
    DrawLabelF(290, 180, colour_white, "攻撃力  ： %d ", int(attack_power));
    DrawLabelF(290, 230, colour_white, "攻撃速度： %d ", int(attack_speed));
    DrawLabelF(290, 280, colour_white, "攻撃範囲： %d ", int(attack_range));
    DrawLabelF(290, 330, colour_white, "移動速度： %5.1f ", move_speed / 10);
    DrawLabelF(290, 380, colour_white, "ライフ  ： %d ", life);
  } else {
    DrawTranslatedStats();
  }
  DrawLabel(480, 490, Tr("Zキーで戻る"), colour_white, 0);

  if (KeyPressed(kKeyZ)) {
    PlayClip(sound_decide, kPlayBackground, 1);
    EnterMenu();
    status_on = false;
  }
}
