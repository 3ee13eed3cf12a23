// Where a demo stands in for the player: the platform's clock, seed,
// keyboard, message pump, presenting, sounds and money file ask the demo
// session here.
#pragma once
#include <cstdint>

// StartPlatform: the seed a recording keeps, or the one a demo replaces it by.
uint64_t DemoSeed(uint64_t seed);
// NowMs: the reading recorded, or the one to play.
int64_t DemoClock(int64_t real_ms);
// ReadKeyboard: the keys recorded, or the demo's keys in place of the player's.
void DemoKeys(signed char snapshot[256]);
// PumpMessages: a frame ends and the next begins. The pump's result, or -1
// once a demo has played to its end.
int DemoPump(int pumped);
// Timing: frames are drawn but neither shown nor paced, and no sound plays.
bool DemoTimed();
// StopPlatform: the recording ends (its last chunk and end mark written).
void DemoStop();

// The money file's operations (core/files.cpp): a demo being watched gives
// the bytes it started with (up to size of them; the count read, or -1 for
// no file) and the outcome of each save, and nothing is read or written; a
// recording keeps what the file gave and how each save went.
bool DemoIsPlaying();
int DemoMoneyFile(unsigned char* bytes, int size);
bool DemoSaveOutcome();
void NoteMoneyFileRead(const unsigned char* bytes, int got);
void NoteSaveOutcome(bool saved);
