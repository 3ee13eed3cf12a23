/*
 * Each clock restarts its tick only when it steps, so the next step is timed from that moment.
 */
#include "shell/hero_animation.h"

#include "shell/state.h"
#include "shell/ticks.h"

void StepSwing() {
  if (swing_frame == 4) {
    swinging = false;
    swing_frame = 0;
  }
  if (swinging && TicksSince(swing_time) > 10) {
    ++swing_frame;
    swing_time = NowMs();
  }
}

void StepWalkCell() {
  if (TicksSince(hero_frame_time) > 200) {
    hero_frame = (hero_frame + 1) % 3;
    hero_frame_time = NowMs();
  }
}
