#include "shell/scenes.h"
#include "shell/state.h"

void HelpScene() {}
void EnterHelp() { help_on = true; }
