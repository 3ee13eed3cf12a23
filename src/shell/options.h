// The player's command-line options.
#pragma once
#include <string>

struct PlayerOptions {
  bool full_screen = false;  // --fullscreen
  int scale = 1;             // --scale N, N from 1 to 16
  bool help = false;         // --help
  std::string record;        // --record FILE: record the run as a demo
  std::string play;          // --play FILE: watch a demo
  std::string timedemo;      // --timedemo FILE: play a demo as fast as possible, timed
  bool quit_at_end = false;  // --quit-at-end: a watched demo ends the game at its end
  std::string language;      // --lang CODE: ja, en or pseudo instead of the system's language
};

extern const char kUsage[];

// Reads argv[1..]. false, with what was wrong in error, for anything else.
bool ReadOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
