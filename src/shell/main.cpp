#include <cstdio>
#include <string>

#include "platform/folders.h"
#include "platform/window.h"
#include "shell/frame_loop.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  PlayerOptions options;
  std::string error;
  if (!ReadOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "ヴェルミナサーガ: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Started from a desktop menu (or any folder that is not a game folder),
  // the money file lives in the player's data folder.
  if (std::string why; !SettleWorkingFolder(why))
    std::fprintf(stderr, "ヴェルミナサーガ: cannot use the data folder (%s); saving in the working folder.\n",
                 why.c_str());
  UsePlayerDisplay(options.full_screen, options.scale);
  return WinMain();
}
