#include "battle/battle.h"

#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/ticks.h"

void BattleScene() {
  switch (battle_mode) {
    case kModePlay: PlayFrame(); break;
    case kModePause: PauseFrame(); break;
    case kModeTalk: TalkFrame(); break;
    default: break;
  }
}

void StartBattle() {
  // While the opening conversation is still to come, it starts the music.
  if (!talk_pending) PlayClip(sound_battle, kPlayLoop, 1);
  battle_on = true;
  hero_x = 700;
  hero_y = 314;
  // Only records below the old level can still hold a slime of the last run.
  for (int i = 0; i < level; ++i) slimes[i].active = false;
  level = 1;
  life_left = life;
  spawn_time = NowMs();
  level_time = NowMs();
}
