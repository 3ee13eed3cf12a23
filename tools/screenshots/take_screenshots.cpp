// take_screenshots: the README's pictures of the game, taken from a run on
// the headless backend (manual clock, fixed seed, scripted keys), so the
// same sources always give the same files.
//
//   take_screenshots ROOT OUT_DIR [LOCALE_DIR]
//   take_screenshots ROOT OUT_DIR LOCALE_DIR --every CODE
//
// ROOT holds gazou/ and music/; the run gets a scratch working folder of
// its own, so no Money.dat lying about changes the pictures. With
// LOCALE_DIR (the build's compiled catalogues) the same run is taken again
// in English, as NAME_en.png. With --every, one picture of every screen of
// the game in the language CODE (en, pseudo, ja), for looking over a
// translation.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/controls.h"
#include "../lib/raster.h"
#include "platform/core/language/system_language.h"
#include "platform/language.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {
fs::path out_dir;
std::string suffix;  // after each file's name: "_en" for the English run
bool failed = false;

void Frames(int n, std::initializer_list<int> keys = {}) {
  HeadlessSetKeys(std::vector<int>(keys));
  for (int i = 0; i < n; ++i) RunFrame();
}

void Tap(int key) {
  Frames(1, {key});
  Frames(1);
}

// The run went somewhere unplanned (the game changed): stop with a word.
void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "take_screenshots: the run did not reach %s\n", what);
  std::exit(1);
}

void Shoot(const char* name) {
  const uint32_t* pixels = HeadlessPresented();
  art::Image image(800, 600, 0);
  for (int i = 0; i < 800 * 600; ++i) image.pixels[size_t(i)] = pixels[i] & 0xFFFFFF;
  std::string named = name;
  named.insert(named.size() - 4, suffix);
  const fs::path file = out_dir / named;
  if (!art::WritePng(file.string(), image)) {
    std::fprintf(stderr, "take_screenshots: cannot write %s\n", file.c_str());
    failed = true;
  }
}

// From the menu into the shop, and two units of attack power bought.
void BuyTwoInTheShop() {
  Tap(kKeyDown);
  Tap(kKeyZ);
  Frames(2);
  Tap(kKeyZ);
  Tap(kKeyZ);
  Frames(2);
  Expect(shop_on, "the shop");
}

// The README's run: title, shop, battle, pause and ending.
void ShootReadme() {
  // The title's prologue: the hero and his troop facing the slime.
  Frames(200);
  Shoot("title.png");

  // The shop, two units of attack power bought.
  Tap(kKeyZ);
  BuyTwoInTheShop();
  Shoot("shop.png");
  Tap(kKeyX);

  // A battle some levels in, the hero sweeping up and down with the sword.
  menu_on = false;
  talk_pending = false;
  battle_mode = kModePlay;
  StartBattle();
  Frames(2);
  for (int i = 0; i < 13; ++i) {
    Frames(60, {kKeyZ, i % 4 < 2 ? kKeyUp : kKeyDown});
    Frames(40, {kKeyZ, kKeyLeft});
    Frames(40, {kKeyZ, kKeyRight});
  }
  Frames(12, {kKeyZ});
  Expect(battle_on && battle_mode == kModePlay, "a battle in play");
  Shoot("battle.png");

  // The pause overlay over the frozen field.
  Tap(kKeyP);
  Frames(2);
  Expect(battle_mode == kModePause, "the pause overlay");
  Shoot("pause.png");
  while (pause_cursor != 2) Tap(kKeyDown);
  Tap(kKeyZ);

  // The ending: level 100 reached, the jingle, then the conversation.
  level = 100;
  Frames(3);
  for (int i = 0; i < 3; ++i) Tap(kKeyZ);
  Frames(2);
  Expect(clear_on, "the ending");
  Shoot("ending.png");

}

void Talk(int steps) {
  for (int i = 0; i < steps; ++i) Tap(kKeyZ);
  Frames(1);
}

// Every screen once, every block of both conversations, every notice.
void ShootEvery() {
  Frames(200);
  Shoot("title.png");
  Tap(kKeyZ);
  Frames(2);
  Shoot("menu.png");
  Tap(kKeyC);
  Frames(1);
  Shoot("menu_saved.png");

  BuyTwoInTheShop();
  Shoot("shop_bought.png");
  for (int i = 0; i < 3; ++i) Tap(kKeyDown);
  Frames(20, {kKeyRight});
  Frames(2);
  Shoot("shop_quantity.png");
  money = 10;
  Tap(kKeyZ);
  Frames(1);
  Shoot("shop_no_money.png");
  money = 1000000;
  Tap(kKeyUp);
  Tap(kKeyUp);
  Frames(200, {kKeyRight});
  Frames(2);
  Shoot("shop_speed_limit.png");
  Tap(kKeyC);
  Tap(kKeyX);
  Frames(2);

  Tap(kKeyDown);
  Tap(kKeyDown);
  Tap(kKeyZ);
  Frames(2);
  Expect(help_on, "the help");
  for (const char* page : {"help_rules.png", "help_controls.png", "help_credits.png"}) {
    Shoot(page);
    Tap(kKeyRight);
    Frames(1);
  }
  Tap(kKeyZ);
  Frames(2);
  for (int i = 0; i < 3; ++i) Tap(kKeyDown);
  Tap(kKeyZ);
  Frames(2);
  Expect(status_on, "the status page");
  Shoot("status.png");
  Tap(kKeyZ);
  Frames(2);

  // The opening conversation, block by block.
  Tap(kKeyZ);
  Frames(2);
  Expect(battle_on && battle_mode == kModeTalk, "the opening conversation");
  const int opening[][2] = {{1, 0}, {8, 7}, {9, 1}, {10, 1}, {11, 1}, {16, 5}, {19, 3}};
  for (const auto& [step, taps] : opening) {
    Talk(taps);
    Shoot(("opening_" + std::to_string(step) + ".png").c_str());
  }
  Tap(kKeyZ);
  Frames(2);
  for (int i = 0; i < 8; ++i) {
    Frames(60, {kKeyZ, i % 4 < 2 ? kKeyUp : kKeyDown});
    Frames(40, {kKeyZ, kKeyLeft});
  }
  Expect(battle_on && battle_mode == kModePlay, "a battle in play");
  Shoot("battle.png");
  Tap(kKeyP);
  Frames(2);
  Shoot("pause.png");
  Tap(kKeyDown);
  Frames(1);
  Shoot("pause_shop.png");
  Tap(kKeyP);
  Frames(2);

  // The ending, block by block.
  level = 100;
  Frames(3);
  Expect(clear_on, "the ending");
  const int ending[][2] = {{1, 0}, {7, 6}, {12, 5}, {13, 1}, {14, 1}};
  for (const auto& [step, taps] : ending) {
    Talk(taps);
    Shoot(("ending_" + std::to_string(step) + ".png").c_str());
  }
  Tap(kKeyZ);
  Frames(2);

  // A run lost.
  Tap(kKeyZ);
  Frames(2);
  life_left = 0;
  Frames(3);
  Expect(over_on, "the game over");
  Shoot("game_over.png");
}

// One program run in a scratch folder, shot by the given routine.
int Run(const fs::path& root, void (*shoot)()) {
  const fs::path scratch = fs::temp_directory_path() / ("vermina-screenshots-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const char* dir : {"gazou", "music"}) fs::create_directory_symlink(root / dir, scratch / dir);
  fs::current_path(scratch);
  HeadlessReset();
  if (StartUp() != 0) return 1;
  shoot();
  ShutDown();
  fs::current_path(root);
  fs::remove_all(scratch);
  return 0;
}

bool Choose(const char* code) {
  std::string why;
  if (ChooseLanguage(code, why)) return true;
  std::fprintf(stderr, "take_screenshots: %s: %s\n", code, why.c_str());
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  const bool every = argc == 6 && std::string(argv[4]) == "--every";
  if (argc != 3 && argc != 4 && !every) {
    std::fprintf(stderr, "usage: take_screenshots ROOT OUT_DIR [LOCALE_DIR [--every CODE]]\n");
    return 1;
  }
  const fs::path root = fs::absolute(argv[1]);
  out_dir = fs::absolute(argv[2]);
  fs::create_directories(out_dir);
  if (argc >= 4) UseCatalogueFolder(fs::absolute(argv[3]).string() + "/");
  if (every) {
    if (!Choose(argv[5]) || Run(root, ShootEvery) != 0) return 1;
    return failed ? 1 : 0;
  }
  if (!Choose("ja") || Run(root, ShootReadme) != 0) return 1;
  if (argc == 4) {
    suffix = "_en";
    if (!Choose("en") || Run(root, ShootReadme) != 0) return 1;
  }
  return failed ? 1 : 0;
}
