// Replays: a whole program run as text. A replay gives the clock's step per
// frame, the money file to start with, and the keys down in every frame
// (run-length: "<frames> <keys...>"); its expect lines hold the end state
// the run must reach. The runner plays one from a fresh start against the
// headless backend; the recorder writes one from per-frame key sets.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Replay {
  std::string notes;  // the leading "#" lines: what the run shows
  int64_t frame_us = 16667;
  std::optional<std::vector<unsigned char>> money_file;  // none: no Money.dat
  std::vector<std::pair<int, std::vector<int>>> runs;     // frames, keys down
  std::map<std::string, std::string> expect;              // name -> value
};

// Key names of the replay files: Z X C P Up Down Left Right.
int KeyCode(const std::string& name);
std::string KeyName(int code);

bool ParseReplay(const std::string& text, Replay& out, std::string& error);
std::string FormatReplay(const Replay& replay);
// Appends one frame's keys, joining it to the last run when the keys match.
void AddFrame(Replay& replay, const std::vector<int>& keys);

// The end state of a run, as the expect lines name it.
std::map<std::string, std::string> EndState(int64_t frames);

// Plays the replay in the current working folder (which must hold gazou/
// and music/); returns the end state.
std::map<std::string, std::string> PlayReplay(const Replay& replay);

// The replay played as above while recording it as a demo file at path;
// returns the end state.
std::map<std::string, std::string> RecordReplayAsDemo(const Replay& replay, const std::string& path);

// Plays the demo file at path from a fresh start against the headless
// backend, as `vermina --play` does (timed: as `--timedemo`), in the current
// working folder (its Money.dat, if any, left as it is); returns the end state, or {"error": why} when the file is
// refused. "screen" is the last frame drawn.
std::map<std::string, std::string> PlayDemoFile(const std::string& path, bool timed = false);
