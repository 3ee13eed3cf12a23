// The game-over screen: a red banner on an empty screen, its tune played
// once, and Z back to the main menu.
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"

void EnterGameOver() {
  StopClip(sound_battle);
  over_on = true;
  PlayClip(sound_game_over, kPlayBackground, 1);
}

void GameOverScene() {
  SetTextSize(60);
  DrawCentredLabel(200, 240, N_("ゲームオーバー"), colour_red);
  SetTextSize(20);
  DrawCentredLabel(280, 480, N_("Zキーでメニューへ"), colour_white);
  if (KeyPressed(kKeyZ)) {
    StopClip(sound_game_over);
    EnterMenu();
    over_on = false;
  }
}
