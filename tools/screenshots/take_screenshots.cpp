// take_screenshots: the README's pictures of the game, taken from a run on
// the headless backend (manual clock, fixed seed, scripted keys), so the
// same sources always give the same files.
//
//   take_screenshots ROOT OUT_DIR
//
// ROOT holds gazou/ and music/; the run gets a scratch working folder of
// its own, so no Money.dat lying about changes the pictures.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/controls.h"
#include "../lib/raster.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {
fs::path out_dir;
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
  const fs::path file = out_dir / name;
  if (!art::WritePng(file.string(), image)) {
    std::fprintf(stderr, "take_screenshots: cannot write %s\n", file.c_str());
    failed = true;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: take_screenshots ROOT OUT_DIR\n");
    return 1;
  }
  const fs::path root = fs::absolute(argv[1]);
  out_dir = fs::absolute(argv[2]);
  fs::create_directories(out_dir);
  const fs::path scratch = fs::temp_directory_path() / ("vermina-screenshots-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const char* dir : {"gazou", "music"}) fs::create_directory_symlink(root / dir, scratch / dir);
  fs::current_path(scratch);

  HeadlessReset();
  if (StartUp() != 0) return 1;
  // The title's prologue: the hero and his troop facing the slime.
  Frames(200);
  Shoot("title.png");

  // The shop, two units of attack power bought.
  Tap(kKeyZ);
  Tap(kKeyDown);
  Tap(kKeyZ);
  Frames(2);
  Tap(kKeyZ);
  Tap(kKeyZ);
  Frames(2);
  Expect(shop_on, "the shop");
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

  ShutDown();
  fs::current_path(root);
  fs::remove_all(scratch);
  return failed ? 1 : 0;
}
