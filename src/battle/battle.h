// The battle's three modes, dispatched by BattleScene on battle_mode, and
// the slime steps that play and the pause overlay share.
#pragma once

struct Slime;

// Mode 0: one frame of play.
void PlayFrame();
// Mode 1: the pause overlay over the frozen field.
void PauseFrame();
// Mode 2: the opening conversation of the first battle.
void TalkFrame();

// The steps of play that belong to the slimes, in the order PlayFrame calls
// them (HitSlimes from inside the attack).
void RunLevelTimer();
void HitSlimes();
void UpdateSlimes();
void SpawnWave();
void EndRunIfOver();

// A slime's picture with its hit points above it, as play and the pause
// overlay both show it.
void DrawSlime(const Slime& slime);
