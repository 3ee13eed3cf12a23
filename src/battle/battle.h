// The battle's three modes, dispatched by BattleScene on battle_mode.
#pragma once

// Mode 0: one frame of play.
void PlayFrame();
// Mode 1: the pause overlay over the frozen field.
void PauseFrame();
// Mode 2: the opening conversation of the first battle.
void TalkFrame();
