// Demos: a run recorded as the player plays it, watched again, or played as
// fast as the machine can to time it. A demo holds everything the game reads
// from outside (the clock, the random seed, the keys, the money file it
// started with and whether each save worked), so it plays the same run on
// any machine. Chosen before start-up; it lasts until StopPlatform.
#pragma once
#include <string>

// Records the coming run into the file at path (made or emptied now).
bool RecordDemo(const char* path, std::string& error);
// Plays the run in the file at path in place of the player: its clock,
// seed, keys and money file (the operations of files.h answer from it); the
// window still closes the game. timed: as fast as possible with no sound,
// and the figures printed at the end.
// quit_at_end: ends at the last frame instead of holding it on screen.
// False with what is wrong when the file cannot be played at all; a file
// that plays only in part says so on stderr and plays that part.
bool PlayDemo(const char* path, bool timed, bool quit_at_end, std::string& error);
// How the run ended, for the line shown at the end of a demo.
void DescribeDemoEndWith(std::string (*describe)());
