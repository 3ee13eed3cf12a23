// Frames of the native game (headless backend) that the browser build must
// show pixel for pixel: the same keys from a fresh start, each screen dumped
// as 800 x 600 words of 0x00RRGGBB, plus the siren's hold in ms; then the
// title in English (title_en), from the build's compiled catalogues.
//   web_reference_frames REPO_ROOT OUT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/controls.h"
#include "platform/core/language/system_language.h"
#include "platform/language.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"

namespace fs = std::filesystem;

namespace {
fs::path out;

void Frames(int n, std::initializer_list<int> keys = {}) {
  HeadlessSetKeys(std::vector<int>(keys));
  for (int i = 0; i < n; ++i) RunFrame();
}

void Tap(int key) {
  Frames(3, {key});
  Frames(3);
}

void Dump(const char* name) {
  std::ofstream file(out / (std::string(name) + ".rgb32"), std::ios::binary);
  file.write(reinterpret_cast<const char*>(HeadlessPresented()), 800 * 600 * 4);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const fs::path root = fs::absolute(argv[1]);
  out = fs::absolute(argv[2]);
  fs::create_directories(out);
  // A working folder of its own: the assets linked in, no Money.dat.
  const fs::path work = out / "work";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const char* dir : {"gazou", "music"}) fs::create_directory_symlink(root / dir, work / dir);
  // The catalogues where a game folder keeps them.
  fs::create_directory_symlink(VERMINA_LOCALE_BUILD_DIR, work / "locale");
  fs::current_path(work);

  HeadlessReset();
  if (StartUp() != 0) return 1;
  Frames(10);
  Dump("title");
  Tap(kKeyZ);
  Frames(3);
  Dump("menu");
  Tap(kKeyC);
  Dump("menu_saved");
  // A save that cannot be written: a folder stands where the file was.
  fs::rename(work / "Money.dat", work / "Money.dat.kept");
  fs::create_directory(work / "Money.dat");
  Tap(kKeyC);
  Dump("menu_failed");
  fs::remove(work / "Money.dat");
  fs::rename(work / "Money.dat.kept", work / "Money.dat");
  for (int i = 0; i < 3; ++i) Tap(kKeyDown);
  Tap(kKeyZ);
  Dump("status");
  Tap(kKeyZ);
  Tap(kKeyUp);
  Tap(kKeyZ);
  Dump("help");
  Tap(kKeyZ);
  // Up to the first entry and into the opening conversation, Z after Z
  // until the frame of the alarm, which holds until the siren has sounded.
  for (int i = 0; i < 2; ++i) Tap(kKeyUp);
  Tap(kKeyZ);
  int64_t longest = 0;
  for (int i = 0; i < 30 && longest < 100; ++i) {
    for (int f = 0; f < 6; ++f) {
      const int64_t before = HeadlessElapsedMs();
      Frames(1, f < 3 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{});
      longest = std::max(longest, HeadlessElapsedMs() - before);
    }
  }
  std::ofstream(out / "siren_ms.txt") << longest << "\n";
  ShutDown();

  // The build's own catalogues, wherever this program is.
  UseCatalogueFolder(std::string(VERMINA_LOCALE_BUILD_DIR) + "/");
  std::string why;
  if (!ChooseLanguage("en", why)) {
    std::fprintf(stderr, "web_reference_frames: %s\n", why.c_str());
    return 1;
  }
  HeadlessReset();
  if (StartUp() != 0) return 1;
  Frames(10);
  Dump("title_en");
  ShutDown();
  fs::current_path(root);
  fs::remove_all(work);
  return 0;
}
