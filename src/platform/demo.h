// Demos: a run recorded as the player plays it, watched again, or played as
// fast as the machine can to time it. A demo holds everything the game reads
// from outside (the clock, the random seed, the keys, the money file it
// started with and whether each save worked), so it plays the same run on
// any machine. Chosen before start-up; it lasts until StopPlatform.
#pragma once
#include <string>

// Records the coming run into the file at path, named from the working
// folder of this moment: a new file, or one that is empty or holds a demo
// (anything else is refused and left as it is). The file is opened now and
// nothing in it changes until StartRecording.
bool RecordDemo(const char* path, std::string& error);
// Once the money file's folder is settled, before start-up: the file opened
// by RecordDemo is emptied for the run, unless it is the money file at
// money_path under another name (a link, a hard link, a chain of them),
// which is refused and left whole.
bool StartRecording(const char* money_path, std::string& error);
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
