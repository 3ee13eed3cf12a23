#include "shell/scenes.h"
#include "shell/state.h"

void TitleScene() {}
void ResetToTitle() { title_on = true; }
void PrepareFirstTitle() {}
