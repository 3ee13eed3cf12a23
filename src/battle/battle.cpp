#include "battle/battle.h"

#include "shell/scenes.h"
#include "shell/state.h"

void BattleScene() {
  switch (battle_mode) {
    case kModePlay: PlayFrame(); break;
    case kModePause: PauseFrame(); break;
    case kModeTalk: TalkFrame(); break;
    default: break;
  }
}

void StartBattle() { battle_on = true; }
void PlayFrame() {}
void PauseFrame() {}
