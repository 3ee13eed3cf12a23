// The title screen and its prologue: the hero walks in, strikes down three
// lone slimes, says two things and runs off right with a troop of slimes on
// his heels. Z goes to the main menu at any moment.
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/draw_groups.h"
#include "shell/hero_animation.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"
#include "shell/ticks.h"

namespace {
constexpr int kTroopSize = 17;
constexpr int kTroopOriginX = -130;
constexpr int kTroopOriginY = 275;
constexpr int kSlimeWalkCell = 30;  // cells 30..32 of the slime sheet walk

struct Spot {
  double x, y;
};
Spot troop[kTroopSize];

// Three walk-cycle offsets, one per group; a slime's group is its index mod
// 3, so neighbours step out of time with each other.
int slime_phase[3];
Tick slime_phase_time;

bool lone1_on, lone2_on, lone3_on;
bool walk1_on, walk2_on, walk3_on, walk4_on, exit_on;
bool hero_mirror;
bool bubble1_on;
int bubble1_cell;
Tick bubble1_time;
bool bubble2_on, bubble2_shown;
int bubble2_cell;
Tick bubble2_time;

// Everything a visit starts from, except the music and the slime clock.
void SetUpPrologue() {
  title_on = true;
  for (int g = 0; g < 3; ++g) slime_phase[g] = g;
  walk1_on = true;
  walk2_on = walk3_on = walk4_on = exit_on = false;
  lone1_on = lone2_on = lone3_on = true;
  bubble1_on = bubble2_on = bubble2_shown = hero_mirror = false;
  hero_x = 850;
  hero_y = 314;
  effect_frame = 0;
  bubble1_cell = 0;
  bubble2_cell = 0;
  // Seven staggered rows 25 pixels apart: two slimes in the even rows,
  // three in the odd ones.
  int k = 0;
  for (int row = 0; row < 7; ++row)
    for (int dx = row % 2 ? 0 : 25; dx <= 100; dx += 50)
      troop[k++] = {double(kTroopOriginX + dx), double(kTroopOriginY + 25 * row)};
}

void DrawSlime(double x, double y, int group) {
  DrawSprite(int(x), int(y), slime_cells[kSlimeWalkCell + slime_phase[group]], 1);
}

// One step of a walk towards (x, y): left while right of it, and up or down
// (dy) while short of it. True once the hero stands on it.
bool Approach(double x, double y, int dy) {
  if (hero_x > x) hero_x -= 1;
  if (dy > 0 ? hero_y < y : hero_y > y) hero_y += dy;
  return hero_x == x && hero_y == y;
}

// The hero swings at the lone slime he reached; one step past it keeps the
// strike from firing again.
void Strike(bool& walk, bool& lone) {
  effect_on = true;
  swinging = true;
  walk = false;
  lone = false;
  hero_x -= 1;
}

void MoveHero() {
  StepWalkCell();
  // Each strike hands over to the next stage within the same frame.
  if (walk1_on && Approach(640, 440, +1)) {
    Strike(walk1_on, lone1_on);
    walk2_on = true;
  }
  if (walk2_on && Approach(490, 240, -1)) {
    Strike(walk2_on, lone2_on);
    walk3_on = true;
  }
  if (walk3_on && Approach(340, 340, +1)) {
    Strike(walk3_on, lone3_on);
    bubble1_on = true;
    bubble1_time = NowMs();
  }
  if (walk4_on) {
    if (hero_x > 150) hero_x -= 1;
    if (hero_x == 150) {
      hero_x -= 1;
      bubble2_on = true;
      // The second bubble waits half a second before its first cell.
      bubble2_time = NowMs() + 400;
    }
  }
  if (exit_on) {
    hero_x += 4;
    hero_mirror = true;
    for (Spot& s : troop) s.x += 4;
    if (troop[kTroopSize - 1].x > 900) exit_on = false;
  }
}

void DrawBubbles() {
  const int x = int(hero_x), y = int(hero_y) - 15;
  if (bubble1_on) {
    if (TicksSince(bubble1_time) > 300) {
      ++bubble1_cell;
      bubble1_time = NowMs();
    }
    DrawSprite(x, y, bubble_cells[16 + bubble1_cell], 1);
  }
  if (bubble2_on) {
    if (TicksSince(bubble2_time) > 100) {
      ++bubble2_cell;
      bubble2_time = NowMs();
      bubble2_shown = true;
      walk4_on = false;
    }
    if (bubble2_shown) DrawSprite(x, y, bubble_cells[bubble2_cell], 1);
  }
  // The last cell of a bubble shows for one frame, then the next stage goes.
  if (bubble1_cell == 8) {
    bubble1_on = false;
    bubble1_cell = 0;
    walk4_on = true;
  }
  if (bubble2_cell == 8) {
    bubble2_on = false;
    bubble2_cell = 0;
    exit_on = true;
  }
}

// The slash runs one cell per frame from the strike on, drawn small over the
// spot the hero struck, only in the frames in which it steps.
void RunSwingAndEffect() {
  if (effect_frame == 7) {
    effect_on = false;
    effect_frame = 0;
  }
  if (effect_on && TicksSince(effect_time) > 10) {
    ++effect_frame;
    DrawSpriteStretch(int(hero_x) - 20, int(hero_y), 0, 0, 1.0 / 6, 5.0 / 12, 0,
                      effect_cells[effect_frame], 1, 0);
    effect_time = NowMs();
  }
  StepSwing();
}

void DrawTexts() {
  SetTextSize(60);
  // TRANSLATORS: the title, in two staggered lines at 60 pixels; each half
  // is centred where the Japanese half stands.
  DrawCentredLabel(110, 90, N_("ヴェルミナ"), colour_white);
  // TRANSLATORS: the second half of the title, below and right of the first.
  DrawCentredLabel(330, 170, N_("サーガ"), colour_white);
  SetTextSize(20);
  DrawCentredLabel(310, 290, N_("Zキーでメニューへ"), colour_white);
  // TRANSLATORS: the window's close button (×) is the only way to quit.
  DrawCentredLabel(260, 390, N_("×ボタンクリックでゲーム終了"), colour_white);
}
}  // namespace

void SetTitleStartValues() {
  for (Spot& spot : troop) spot = {};
  for (int& phase : slime_phase) phase = 0;
  slime_phase_time = 0;
  lone1_on = lone2_on = lone3_on = false;
  walk1_on = walk2_on = walk3_on = walk4_on = exit_on = false;
  hero_mirror = false;
  bubble1_on = bubble2_on = bubble2_shown = false;
  bubble1_cell = bubble1_time = bubble2_cell = bubble2_time = 0;
}

void PrepareFirstTitle() { SetUpPrologue(); }

void ResetToTitle() {
  PlayClip(sound_title, kPlayLoop, 1);
  SetUpPrologue();
  slime_phase_time = NowMs();
}

void TitleScene() {
  DrawFieldBackground();
  if (TicksSince(slime_phase_time) > 200) {
    for (int& phase : slime_phase) phase = (phase + 1) % 3;
    slime_phase_time = NowMs();
  }
  if (lone3_on) DrawSlime(300, 350, 0);
  if (lone2_on) DrawSlime(450, 250, 1);
  if (lone1_on) DrawSlime(600, 450, 2);
  for (int k = 0; k < kTroopSize; ++k) DrawSlime(troop[k].x, troop[k].y, k % 3);

  MoveHero();
  DrawHeroWithSword(hero_mirror);
  DrawBubbles();
  RunSwingAndEffect();
  DrawTexts();

  if (KeyPressed(kKeyZ)) {
    title_on = false;
    StopClip(sound_title);
    PlayClip(sound_decide, kPlayBackground, 1);
    EnterMenu();
  }
}
