#include <cstdio>
#include <string>

#include "platform/demo.h"
#include "platform/folders.h"
#include "platform/language.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "save/money_file.h"
#include "shell/frame_loop.h"
#include "shell/options.h"
#include "shell/state.h"

namespace {
// The end of a demo in the words of the game.
std::string DemoEndState() {
  return "money " + std::to_string(money) + ", level " + std::to_string(level) + ", lives " +
         std::to_string(life_left);
}
}  // namespace

int main(int argc, char** argv) {
  // The player's settings, which the command line overrides for this run.
  const PlayerSettings settings = ReadSettingsFile(SettingsFilePath(false));
  PlayerOptions options;
  options.full_screen = settings.full_screen;
  options.scale = settings.scale;
  std::string error;
  if (!ReadOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "ヴェルミナサーガ: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A language named on the command line and not to be had ends here; one
  // the settings or the system ask for falls back to the game's own
  // Japanese.
  const std::string& language = options.language.empty() ? settings.language : options.language;
  if (!ChooseLanguage(language.c_str(), error)) {
    std::fprintf(stderr, "ヴェルミナサーガ: %s; %s\n", error.c_str(),
                 options.language.empty() ? "showing the game in Japanese" : "try --lang ja");
    if (!options.language.empty()) return 2;
  }
  SetMixVolume(kSoundMusic, settings.music);
  SetMixVolume(kSoundEffect, settings.effects);
  // Demo files are named from the folder the player started the game in.
  if (!options.record.empty() && !RecordDemo(options.record.c_str(), error)) {
    std::fprintf(stderr, "ヴェルミナサーガ: %s\n", error.c_str());
    return 2;
  }
  const std::string& demo = options.play.empty() ? options.timedemo : options.play;
  if (!demo.empty() && !PlayDemo(demo.c_str(), !options.timedemo.empty(), options.quit_at_end, error)) {
    std::fprintf(stderr, "ヴェルミナサーガ: %s\n", error.c_str());
    return 2;
  }
  DescribeDemoEndWith(DemoEndState);
  // Started from a desktop menu (or any folder that is not a game folder),
  // the money file lives in the player's data folder.
  if (std::string why; !SettleWorkingFolder(why))
    std::fprintf(stderr, "ヴェルミナサーガ: cannot use the data folder (%s); saving in the working folder.\n",
                 why.c_str());
  // The recording's file is the money file's business too: checked once
  // the money file's folder is known.
  if (!options.record.empty() && !StartRecording(kMoneyPath, error)) {
    std::fprintf(stderr, "ヴェルミナサーガ: %s\n", error.c_str());
    return 2;
  }
  UsePlayerDisplay(options.full_screen, options.scale);
  return WinMain();
}
