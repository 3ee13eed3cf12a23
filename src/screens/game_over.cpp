// The game-over screen: a red banner on an empty screen, its tune played
// once, and Z back to the main menu.
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

void EnterGameOver() {
  StopClip(sound_battle);
  over_on = true;
  PlayClip(sound_game_over, kPlayBackground, 1);
}

void GameOverScene() {
  SetTextSize(60);
  DrawLabel(200, 240, "ゲームオーバー", colour_red, 0);
  SetTextSize(20);
  DrawLabel(280, 480, "Zキーでメニューへ", colour_white, 0);
  if (KeyPressed(kKeyZ)) {
    StopClip(sound_game_over);
    EnterMenu();
    over_on = false;
  }
}
