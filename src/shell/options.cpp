#include "shell/options.h"

#include <cstring>

const char kUsage[] =
    "usage: vermina [--fullscreen] [--scale N]\n"
    "  --fullscreen  start in full screen (F11 or Alt+Enter switch at any time)\n"
    "  --scale N     a window N times as large as 800 x 600 (1 to 16)\n";

namespace {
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
}  // namespace

bool ReadOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fullscreen") {
      options.full_screen = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      const char* value = arg == "--scale" ? (i + 1 < argc ? argv[++i] : nullptr) : argv[i] + 8;
      if (!ReadScale(value, options.scale)) {
        error = "--scale wants a whole number from 1 to 16";
        return false;
      }
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}
