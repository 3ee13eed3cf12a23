#include "shell/scenes.h"
#include "shell/state.h"

void StatusScene() {}
void EnterStatus() { status_on = true; }
