// The eight scenes: one routine each, run by the frame loop while the
// scene's run flag is set, and one entry routine each, called by the scene
// that hands over (it raises the target's active flag; the target first
// runs in the next frame).
#pragma once

void TitleScene();
void MenuScene();
void ShopScene();
void HelpScene();
void StatusScene();
void BattleScene();
void GameClearScene();
void GameOverScene();

void ResetToTitle();
void EnterMenu();
void EnterShop();
void EnterHelp();
void EnterStatus();
void StartBattle();
void EnterGameClear();
void EnterGameOver();

// Start values of the state each scene keeps to itself, given at every
// start-up before anything else runs.
void SetTitleStartValues();
void SetMenuStartValues();
void SetShopStartValues();
void SetGameClearStartValues();

// Start-up's own setup of the first title visit: as ResetToTitle, but the
// music waits for the end of start-up and the slime clock stays at 0.
void PrepareFirstTitle();
