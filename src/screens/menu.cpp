#include "shell/scenes.h"
#include "shell/state.h"

void MenuScene() {}
void EnterMenu() { menu_on = true; }
