#include "shell/scenes.h"
#include "shell/state.h"

void GameClearScene() {}
void EnterGameClear() { clear_on = true; }
