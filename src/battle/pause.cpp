// The pause overlay: the field frozen under a translucent panel with three
// choices. Nothing of play moves while it is open.
#include <numbers>

#include "battle/battle.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/draw_groups.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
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

void DrawPanel() {
  SetBlend(kBlendAlpha, 200);
  DrawSprite(272, 108, image_pause_back, 1);
  SetBlend(kBlendNone, 0);
  DrawSprite(272, 108, image_pause_frame, 1);
  SetBlend(kBlendAlpha, 200);
  DrawLabel(370, 125, "ポーズ", colour_white, 0);
  DrawLabel(330, 205, "メニューに戻る", colour_white, 0);
  DrawLabel(330, 285, "ショップ", colour_white, 0);
  DrawLabel(330, 365, "ゲームに戻る", colour_white, 0);
  // The arrow, turned to point right, 25 pixels left of the chosen text.
  DrawSpriteRotated(305, 213 + 80 * pause_cursor, 1.5, 3 * std::numbers::pi / 2, image_arrow, 1, 0);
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
