#include "shell/scenes.h"
#include "shell/state.h"

void GameOverScene() {}
void EnterGameOver() { over_on = true; }
