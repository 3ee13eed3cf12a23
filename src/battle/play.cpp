// One frame of play: the hero's movement, sword and cool-down bar around
// the slime steps.
#include "battle/battle.h"

#include <algorithm>

#include "platform/draw.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/draw_groups.h"
#include "shell/hero_animation.h"
#include "shell/keys.h"
#include "shell/state.h"
#include "shell/ticks.h"

namespace {
// The attack cool-down; the shop keeps it at 500 ms or more.
int CoolDownMs() { return 3000 - int(attack_speed); }

// Black background, orange fill growing to 40 pixels over the cool-down;
// gone from the frame after a whole cool-down has passed.
void DrawCoolDownBar() {
  const int c = CoolDownMs();
  DrawRect(int(hero_x - 10), int(hero_y - 8), int(hero_x + 30), int(hero_y - 5), colour_black, 1);
  // After a long time away the fill runs off the window's right edge: any
  // width past it draws the same, and keeps the sum well inside an int.
  const long long fill = std::min<Tick>(TicksSince(attack_time) * 40 / c, 1000);
  DrawRect(int(hero_x - 10), int(hero_y - 8), int((hero_x - 10) + double(fill)), int(hero_y - 5),
           colour_orange, 1);
  if (TicksSince(attack_time) / c >= 1) bar_on = false;
}

// One step per frame at most: a step needs more than 10 ms.
void StepSwingAndEffect() {
  StepSwing();
  if (effect_frame == 7) {
    effect_on = false;
    effect_frame = 8;
  }
  if (effect_on && TicksSince(effect_time) > 10) {
    ++effect_frame;
    effect_time = NowMs();
  }
}

// The walk cell steps after every key's move, so several keys together do
// not walk faster.
void MoveHero() {
  const double s = move_speed / 100;
  if (KeyDown(kKeyUp)) {
    hero_y = hero_y - s <= 128 ? 128 : hero_y - s;
    StepWalkCell();
  }
  if (KeyDown(kKeyRight)) {
    hero_x = hero_x + s >= 800 ? 800 : hero_x + s;
    StepWalkCell();
  }
  if (KeyDown(kKeyDown)) {
    hero_y = hero_y + s >= 552 ? 552 : hero_y + s;
    StepWalkCell();
  }
  if (KeyDown(kKeyLeft)) {
    hero_x = hero_x - s <= 0 ? 0 : hero_x - s;
    StepWalkCell();
  }
}

// attack_time still at its start value 3000 means no attack yet in this
// program run, so none has to cool down.
void Attack() {
  if (!KeyDown(kKeyZ)) return;
  if (attack_time != 3000 && TicksSince(attack_time) <= CoolDownMs()) return;
  PlayClip(sound_swing, kPlayBackground, 1);
  bar_on = swinging = effect_on = true;
  effect_time = swing_time = NowMs();
  effect_frame = 0;
  HitSlimes();
  attack_time = NowMs();
}
}  // namespace

void PlayFrame() {
  RunLevelTimer();
  DrawFieldBackground();
  DrawHeroFigure();
  DrawBattleHud();
  if (bar_on) DrawCoolDownBar();
  StepSwingAndEffect();
  MoveHero();
  Attack();
  if (KeyPressed(kKeyP)) {
    PlayClip(sound_cursor, kPlayBackground, 1);
    battle_mode = kModePause;
    pause_start = NowMs();
  }
  UpdateSlimes();
  SpawnWave();
  EndRunIfOver();
}
