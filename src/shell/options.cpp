/*
 * Reads the command line left to right into options that already hold the settings' values, so a
 * later repeat of an option wins. After the loop it checks combinations: at most one demo option,
 * no recording named money.dat, and --quit-at-end only with --play. It stops at the first problem
 * with a message in error, and fields read before that stay changed.
 */
#include "shell/options.h"

#include <cstring>

const char kUsage[] =
    "usage: vermina [--lang ja|en] [--fullscreen] [--scale N]\n"
    "               [--record FILE | --play FILE [--quit-at-end] | --timedemo FILE]\n"
    "  --lang ja|en      the game's language: ja (Japanese) or en (English); by default\n"
    "                    the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
    "  --fullscreen      start in full screen (F11 or Alt+Enter switch at any time)\n"
    "  --scale N         a window N times as large as 800 x 600 (1 to 16)\n"
    "  --record FILE     play, and record the run as a demo in FILE\n"
    "  --play FILE       watch the demo in FILE (it never touches Money.dat)\n"
    "  --quit-at-end     with --play: quit at the demo's end instead of holding its last frame\n"
    "  --timedemo FILE   play the demo in FILE as fast as possible and print its timing\n";

namespace {
// Takes one or two digits only, so "016" fails although 16 is allowed. A null value, from --scale
// with nothing after it, also fails. For example, "12" gives 12, while "0" fails the range check.
bool ReadScale(const char* text, int& scale) {
  if (!text || !*text || std::strlen(text) > 2) return false;
  int n = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    n = n * 10 + (*c - '0');
  }
  if (n < 1 || n > 16) return false;
  scale = n;
  return true;
}

// A language's code as its catalogue is named (ja, en, fr), or "pseudo":
// whether the game has it is for the language choice to say.
bool ReadLanguage(const char* text, std::string& language) {
  // Lower-case letters only, 2 to 8 of them, so "EN" and "en-US" fail. text must not be null; the
  // caller checks that first.
  const size_t length = std::strlen(text);
  if (length < 2 || length > 8) return false;
  for (const char* c = text; *c; ++c)
    if (*c < 'a' || *c > 'z') return false;
  language = text;
  return true;
}

// Lowers ASCII letters only; other bytes pass through as they are.
std::string LowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Gives the field to fill, so one branch serves all three demo options; null for any other
// argument.
std::string* DemoFileOf(const std::string& arg, PlayerOptions& options) {
  if (arg == "--record") return &options.record;
  if (arg == "--play") return &options.play;
  if (arg == "--timedemo") return &options.timedemo;
  return nullptr;
}
}  // namespace

bool ReadOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fullscreen") {
      options.full_screen = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      // "--scale 3" consumes the next argument, while "--scale=3" reads past the 8 characters of
      // "--scale=".
      const char* value = arg == "--scale" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 8;
      if (!ReadScale(value, options.scale)) {
        error = "--scale wants a whole number from 1 to 16";
        return false;
      }
    } else if (arg == "--lang" || arg.rfind("--lang=", 0) == 0) {
      const char* value = arg == "--lang" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 7;
      if (!value || !ReadLanguage(value, options.language)) {
        error = "--lang wants a language code such as ja or en";
        return false;
      }
    } else if (arg == "--quit-at-end") {
      options.quit_at_end = true;
    } else if (std::string* file = DemoFileOf(arg, options)) {
      // A demo option with no following argument, or with an empty one, is refused.
      if (i + 1 >= argc || !*argv[i + 1]) {
        error = arg + " wants a file name";
        return false;
      }
      *file = argv[++i];
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // Each bool counts as 0 or 1, so the sum is the number of demo options given.
  if (!options.record.empty() + !options.play.empty() + !options.timedemo.empty() > 1) {
    error = "--record, --play and --timedemo go one at a time";
    return false;
  }
  // A recording must not take the place of the player's money.
  const std::string& r = options.record;
  // The name starts after the last slash or backslash. For example, "runs\MONEY.DAT" gives
  // "MONEY.DAT", which lowers to "money.dat" and is refused.
  const size_t name = r.find_last_of("/\\") == std::string::npos ? 0 : r.find_last_of("/\\") + 1;
  if (!r.empty() && LowerCase(r.substr(name)) == "money.dat") {
    error = "--record would write over the money file";
    return false;
  }
  if (options.quit_at_end && options.play.empty()) {
    error = "--quit-at-end goes with --play";
    return false;
  }
  return true;
}
