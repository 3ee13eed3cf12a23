/*
 * Brings the platform and game state up, then runs the game one frame at a time. Each frame pumps
 * messages, clears the back buffer, refreshes key counts, runs each scene whose run flag is set,
 * in table order, and then copies every active flag into its run flag before presenting. Scenes
 * hand over only through these flags, so a change made in one frame takes effect in the next.
 */
#include "frame_loop.h"

#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "save/money_file.h"
#include "shell/assets.h"
#include "shell/keys.h"
#include "shell/known_texts.h"
#include "shell/scenes.h"
#include "shell/state.h"

namespace {
// The scene table in frame-loop order: what runs, and what decides whether
// it runs in the next frame.
struct SceneSlot {
  bool* active;
  bool* run;
  void (*routine)();
};

// Within one frame the routines run in this order, whatever order the scenes were raised in.
const SceneSlot kScenes[] = {
    {&title_on, &run_title, TitleScene},    {&menu_on, &run_menu, MenuScene},
    {&shop_on, &run_shop, ShopScene},       {&help_on, &run_help, HelpScene},
    {&status_on, &run_status, StatusScene}, {&battle_on, &run_battle, BattleScene},
    {&clear_on, &run_clear, GameClearScene}, {&over_on, &run_over, GameOverScene},
};
}  // namespace

int StartUp() {
  SetStartValues();
  SetTitleStartValues();
  SetMenuStartValues();
  SetShopStartValues();
  SetGameClearStartValues();
  for (int& k : key_hold) k = 0;

  RequestScreenMode(800, 600, 16, 60);
  UseWindowedMode(1);
  // TRANSLATORS: the window's caption: the game's name.
  SetWindowTitle(Tr("ヴェルミナサーガ"));
  if (StartPlatform() == -1) return -1;
  if (TargetBackBuffer(-2) != 0) return -1;

  // LoadAssets needs the colour key to be black, so it is set before anything is loaded.
  SetColourKey(0, 0, 0);
  colour_white = MakeColour(255, 255, 255);
  colour_red = MakeColour(255, 0, 0);
  colour_blue = MakeColour(0, 0, 255);
  colour_black = MakeColour(0, 0, 0);
  colour_orange = MakeColour(255, 127, 39);

  // Only the active flag is raised here. The first RunFrame therefore runs no scene and presents a
  // cleared buffer, and the title first runs in the second frame.
  title_on = true;
  PrepareFirstTitle();
  LoadMoney();
  LoadAssets();
  PrepareKnownTexts();
  PlayClip(sound_title, kPlayLoop, 1);
  return 0;
}

int RunFrame() {
  if (PumpMessages() != 0) return -1;
  if (ClearBackBuffer() != 0) return -1;
  // Keys are read before any scene runs, so every scene in a frame sees the same counts.
  if (UpdateKeyState(key_hold) != 0) return -1;
  for (const SceneSlot& s : kScenes)
    if (*s.run) s.routine();
  // A scene raised during this frame first runs in the next one.
  for (const SceneSlot& s : kScenes) *s.run = *s.active;
  PresentFrame();
  return 0;
}

void ShutDown() { StopPlatform(); }

int WinMain() {
  if (StartUp() != 0) return -1;
  while (RunFrame() == 0) {
  }
  ShutDown();
  return 0;
}
