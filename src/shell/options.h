// The player's command-line options.
#pragma once
#include <string>

struct PlayerOptions {
  bool full_screen = false;  // --fullscreen
  int scale = 1;             // --scale N, N from 1 to 16
  bool help = false;         // --help
};

extern const char kUsage[];

// Reads argv[1..]. false, with what was wrong in error, for anything else.
bool ReadOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
