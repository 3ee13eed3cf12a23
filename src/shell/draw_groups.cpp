#include "draw_groups.h"

#include <numbers>

#include "platform/draw.h"
#include "platform/language.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/state.h"
#include "shell/text_layout.h"

void DrawFieldBackground() {
  DrawSprite(0, 0, image_grass, 1);
  DrawSprite(0, 0, image_forest, 1);
}

void DrawHeroWithSword(bool mirrored) {
  const int x = int(hero_x), y = int(hero_y);
  // The sword's grip (22, 22) sits in the hero's hand; each swing step turns
  // it a further eighth of a half turn counter-clockwise.
  DrawSpritePivot(x + 8, y + 26, 22, 22, 1.0, swing_frame * -std::numbers::pi / 8, image_sword, 1, 0);
  DrawSpriteRotated(x + 14, y + 24, 1.5, 0, hero_cells[hero_frame], 1, mirrored);
}

void DrawHeroFigure() {
  const int x = int(hero_x), y = int(hero_y);
  DrawHeroWithSword(false);
  if (effect_frame != 8) {
    // The slash covers the attack zone: left of the hero, attack_range
    // beyond his 50-pixel band above and below.
    DrawSpriteStretch(int(x - 20 - 2 * attack_range), int(y - attack_range), 0, 0,
                      (2 * attack_range + 20) / 120, (2 * attack_range + 50) / 120, 0,
                      effect_cells[effect_frame], 1, 0);
  }
}

void DrawBattleHud() {
  // TRANSLATORS: the money the player holds (yen), top right of the
  // battle and top left of the shop; room for about 30 characters.
  DrawLabelF(440, 10, colour_white, Tr("所持金 %d 円"), money);
  DrawLabelF(250, 10, colour_white, Tr("レベル %d "), level);
  // TRANSLATORS: the lives left in this run, top left of the battle.
  DrawLabelF(80, 10, colour_white, Tr("ライフ %d "), life_left);
}

void DrawConversationBox() {
  SetBlend(kBlendAlpha, 200);
  DrawSprite(0, 376, image_talk_back, 1);
  SetBlend(kBlendNone, 0);
  DrawSprite(0, 376, image_talk_frame, 1);
  // TRANSLATORS: bottom right of the conversation box: Z shows the next line.
  DrawLabelF(ConversationHintX(), kConversationHintY, colour_white, "%s", Tr("Zキーで次へ"));
}

int ConversationHintX() { return RightAlignedX(660, "Zキーで次へ", Tr("Zキーで次へ")); }
