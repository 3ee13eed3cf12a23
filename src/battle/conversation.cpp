#include "battle/battle.h"
#include "shell/draw_groups.h"

void TalkFrame() {
  DrawFieldBackground();
  DrawHeroFigure();
  DrawBattleHud();
}
