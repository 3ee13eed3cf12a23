// The slimes: the level clock, the sword's hits, walking and getting
// through, the waves, and the end of a run. Every loop stops at record
// level - 1: the level is also the number of records a run may use.
#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/ticks.h"

namespace {
constexpr int kLevelMs = 10000;
constexpr int kWaveMs = 1000;
constexpr int kSlimeSize = 50;  // hit box; the picture is 32 x 32
constexpr int kGoalLevel = 100;

void Spawn(Slime& slime) {
  slime.hp = level < 10 ? 2 : 2 * level - 18;
  slime.y = RandomInt(422) + 128;
  slime.x = -50;
  slime.active = true;
  slime.cell = 0;
  slime.cell_time = 0;
  spawn_time = NowMs();
}

// Lowest free record below the level, or null when all are in use.
Slime* FreeSlime() {
  for (int i = 0; i < level; ++i)
    if (!slimes[i].active) return &slimes[i];
  return nullptr;
}

// Largest wave from level 20 on; the last ten levels jump to 10.
int WaveLimit() { return level >= 90 ? 10 : level / 10; }

// The box overlaps the attack zone [a, hero_x] x [b, hero_y + 50 + r],
// every comparison strict: a box starting exactly on the zone's left or top
// edge is missed.
bool InAttackZone(const Slime& s) {
  const double r = attack_range;
  const double a = hero_x - 20 - 2 * r;
  const double b = hero_y - r;
  const bool across = (a < s.x && hero_x > s.x) || (a > s.x && a < s.x + kSlimeSize);
  const bool along = (b < s.y && hero_y + 50 + r > s.y) || (b > s.y && b < s.y + kSlimeSize);
  return across && along;
}
}  // namespace

void DrawSlime(const Slime& slime) {
  DrawSprite(int(slime.x), int(slime.y), slime_cells[30 + slime.cell], 1);
  // TRANSLATORS: a slime's hit points, above it; keep it short.
  DrawLabelF(int(slime.x), int(slime.y - 18), colour_white, Tr("HP:%d "), int(slime.hp));
}

void RunLevelTimer() {
  if (TicksSince(level_time) > kLevelMs) {
    level_time = NowMs();
    ++level;
  }
}

void HitSlimes() {
  for (int i = 0; i < level; ++i) {
    Slime& s = slimes[i];
    if (!s.active || !InAttackZone(s)) continue;
    s.hp -= attack_power;
    if (s.hp <= 0) {
      s.active = false;
      AddMoney((level / 10 + 1) * 50);
    }
  }
}

void UpdateSlimes() {
  for (int i = 0; i < level; ++i) {
    Slime& s = slimes[i];
    if (!s.active) continue;
    if (s.x > 800) {
      // Past the castle gate: it costs a life and leaves the field.
      s.active = false;
      --life_left;
      PlayClip(sound_damage, kPlayBackground, 1);
      continue;
    }
    if (TicksSince(s.cell_time) > 200) {
      s.cell = (s.cell + 1) % 3;
      s.cell_time = NowMs();
    }
    DrawSlime(s);
    s.x += 1;
  }
}

void SpawnWave() {
  if (level < 20) {
    // One slime at a time into the lowest free record; the spawn restarts
    // the clock, so no second one follows in this frame.
    for (int i = 0; i < level; ++i)
      if (!slimes[i].active && TicksSince(spawn_time) > kWaveMs) Spawn(slimes[i]);
    return;
  }
  if (TicksSince(spawn_time) <= kWaveMs) return;
  // A draw of 0 spawns nothing and leaves the clock, so the next frame
  // draws again.
  const int n = RandomInt(WaveLimit());
  for (int k = 0; k < n; ++k) {
    Slime* free = FreeSlime();
    if (free == nullptr) break;
    Spawn(*free);
  }
}

void EndRunIfOver() {
  // Reaching the goal wins even when the last life goes in the same frame:
  // the player got through level 99, and only one end screen may take over.
  if (level == kGoalLevel) {
    EnterGameClear();
  } else if (life_left < 1) {
    EnterGameOver();
  } else {
    return;
  }
  battle_on = false;
  // Even when P was pressed in this frame, the next run starts in play.
  battle_mode = kModePlay;
}
