// The heaviest play frame: level 99 with 99 slimes on the field, the slash
// effect stretched over an attack_range of 50, the cool-down bar shown, and
// a swing through the whole crowd in every frame. Run from the repository
// root so that gazou/ holds the real pictures.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/headless/controls.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

namespace {
Slime crowd[99];

// A run in play at level 99, every record below it taken.
bool SetUpCrowdedField() {
  HeadlessReset();
  if (StartUp() != 0) return false;
  title_on = false;
  talk_pending = false;
  battle_mode = kModePlay;
  StartBattle();
  level = 99;
  life_left = 1000;
  attack_range = 50;
  hero_x = 400;
  hero_y = 300;
  for (int i = 0; i < 99; ++i)
    crowd[i] = Slime{1e9, -50.0 + 8 * i, 128.0 + (i * 37) % 423, i % 3, 0, true};
  return true;
}

// Puts the field back as it was, so every frame does the same work.
void RestoreField() {
  std::copy(crowd, crowd + 99, slimes);
  level = 99;
  level_time = spawn_time = NowMs();
  attack_time = 3000;  // the sword is ready again
  effect_frame = 3;
  bar_on = true;
}

void BM_PlayFrameLevel99(benchmark::State& state) {
  if (!SetUpCrowdedField()) {
    state.SkipWithError("platform did not start");
    return;
  }
  key_hold[kKeyZ] = 1;
  for (auto _ : state) {
    RestoreField();
    PlayFrame();
  }
  key_hold[kKeyZ] = 0;
  ShutDown();
}
BENCHMARK(BM_PlayFrameLevel99)->Unit(benchmark::kMicrosecond);

// The same frame through the whole loop: clear, keys, play, present.
void BM_PlayLoopFrameLevel99(benchmark::State& state) {
  if (!SetUpCrowdedField()) {
    state.SkipWithError("platform did not start");
    return;
  }
  RunFrame();  // latches the battle's run flag
  HeadlessSetKeys({kKeyZ});
  for (auto _ : state) {
    RestoreField();
    RunFrame();
  }
  ShutDown();
}
BENCHMARK(BM_PlayLoopFrameLevel99)->Unit(benchmark::kMicrosecond);
}  // namespace
