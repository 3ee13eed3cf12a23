// The pause overlay: the field frozen under a translucent panel with three
// choices. Nothing of play moves while it is open.
#include <algorithm>
#include <numbers>

#include "battle/battle.h"
#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/draw_groups.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"
#include "shell/ticks.h"

namespace {
enum { kChoiceMenu = 0, kChoiceShop = 1, kChoiceResume = 2 };

// Every battle clock moves on by the time the overlay was open (the shop
// included), so play goes on exactly where it stopped.
void Resume() {
  PlayClip(sound_unpause, kPlayBackground, 1);
  battle_mode = kModePlay;
  const Tick paused = TicksSince(pause_start);
  level_time += paused;
  swing_time += paused;
  effect_time += paused;
  hero_frame_time += paused;
  attack_time += paused;
  for (int i = 0; i < level; ++i)
    if (slimes[i].active) slimes[i].cell_time += paused;
  spawn_time += paused;
}

// TRANSLATORS: the pause panel's three choices, in a column about 18
// characters wide with the arrow before it.
const char* const kChoices[] = {N_("メニューに戻る"), N_("ショップ"), N_("ゲームに戻る")};

// The choices' left edge: where the Japanese stands, or further left when a
// choice would pass the panel's right edge (the arrow moves with it).
int ChoicesX() {
  int widest = 0;
  for (const char* choice : kChoices) widest = std::max(widest, LabelWidth(Tr(choice)));
  return KeptInside(330, widest, 300, 515);
}

void DrawPanel() {
  SetBlend(kBlendAlpha, 200);
  DrawSprite(272, 108, image_pause_back, 1);
  SetBlend(kBlendNone, 0);
  DrawSprite(272, 108, image_pause_frame, 1);
  SetBlend(kBlendAlpha, 200);
  // TRANSLATORS: the heading of the pause panel, centred on it.
  DrawCentredLabel(370, 125, N_("ポーズ"), colour_white);
  const int x = ChoicesX();
  for (int k = 0; k < 3; ++k) DrawLabel(x, 205 + 80 * k, Tr(kChoices[k]), colour_white, 0);
  // The arrow, turned to point right, 25 pixels left of the chosen text.
  DrawSpriteRotated(x - 25, 213 + 80 * pause_cursor, 1.5, 3 * std::numbers::pi / 2, image_arrow, 1, 0);
  SetBlend(kBlendNone, 0);
}
}  // namespace

void PauseFrame() {
  DrawFieldBackground();
  DrawHeroFigure();
  for (int i = 0; i < level; ++i)
    if (slimes[i].active) DrawSlime(slimes[i]);
  DrawBattleHud();
  DrawPanel();

  if (KeyPressed(kKeyUp)) {
    pause_cursor = (pause_cursor + 2) % 3;
    PlayClip(sound_cursor, kPlayBackground, 1);
  }
  if (KeyPressed(kKeyDown)) {
    pause_cursor = (pause_cursor + 1) % 3;
    PlayClip(sound_cursor, kPlayBackground, 1);
  }
  if (KeyPressed(kKeyZ)) {
    switch (pause_cursor) {
      case kChoiceMenu:
        // The run is abandoned where it stands; the next StartBattle clears it.
        PlayClip(sound_decide, kPlayBackground, 1);
        StopClip(sound_battle);
        EnterMenu();
        battle_mode = kModePlay;
        battle_on = false;
        break;
      case kChoiceShop:
        // The battle music plays on in the shop, and the shop raises the
        // battle again, still paused, when it is left.
        PlayClip(sound_decide, kPlayBackground, 1);
        battle_on = false;
        shop_from_pause = 1;
        EnterShop();
        break;
      case kChoiceResume: Resume(); break;
      default: break;
    }
  } else if (KeyPressed(kKeyP)) {
    Resume();
  }
}
