// The status page: the hero's five stats as the shop has left them.
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

void EnterStatus() { status_on = true; }

void StatusScene() {
  DrawSprite(0, 4, image_page_back, 1);
  DrawSprite(0, 4, image_page_frame, 1);
  // Two ASCII blanks after the three-character names line the colons up.
  DrawLabelF(290, 180, colour_white, "攻撃力  ： %d ", int(attack_power));
  DrawLabelF(290, 230, colour_white, "攻撃速度： %d ", int(attack_speed));
  DrawLabelF(290, 280, colour_white, "攻撃範囲： %d ", int(attack_range));
  DrawLabelF(290, 330, colour_white, "移動速度： %5.1f ", move_speed / 10);
  DrawLabelF(290, 380, colour_white, "ライフ  ： %d ", life);
  DrawLabel(480, 490, "Zキーで戻る", colour_white, 0);

  if (KeyPressed(kKeyZ)) {
    PlayClip(sound_decide, kPlayBackground, 1);
    EnterMenu();
    status_on = false;
  }
}
