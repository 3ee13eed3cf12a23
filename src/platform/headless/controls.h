// Test controls of the headless backend: a manual clock, scripted keys, the
// presented pixels and the mixed sound. Only test programs link this backend.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/input/gamepad.h"

// Start or restart a fresh platform session: clock at 0, no keys, the
// window open, the fixed seed, StartPlatform succeeding.
void HeadlessReset();
// Make the next StartPlatform fail (as with no display).
void HeadlessFailStart(bool fail);
// The texts of the start-up problems shown to the player since the reset.
const std::vector<std::string>& HeadlessProblemsShown();
// Decoding assets ahead at StartPlatform, as the game does (off after a
// reset: the tests' loads then always decode for themselves).
void HeadlessPrefetch(bool on);
// Asset files on their way, as the browser's late downloads are: a file
// named here (as the platform names it on this system) is coming until
// the test says it is no longer (after writing it, or to have it never
// come). None after a reset.
void HeadlessAssetComing(const std::string& name, bool coming);

// Clock: PresentFrame advances it by one frame of frame_us microseconds
// (16667 = 60 Hz, so frames alternate 16 and 17 ms); sleeps advance it too.
void HeadlessSetFrameMicros(int64_t frame_us);
void HeadlessAdvanceMs(int64_t ms);
int64_t HeadlessElapsedMs();

// Keys (DirectInput scan codes) down from now on, until changed.
void HeadlessSetKeys(const std::vector<int>& codes);

// Gamepads, as a player plugs them in and out while the game runs: a pad
// plugged in under an id holds nothing until given a state.
void HeadlessPlugPad(int id);
void HeadlessSetPad(int id, const PadState& state);
void HeadlessUnplugPad(int id);

// The window: closing makes PumpMessages give -1 from then on.
void HeadlessCloseWindow();
// Called at each PumpMessages, e.g. to close the window during a wait play.
void HeadlessOnPump(std::function<void()> hook);

// Pixels (0x00RRGGBB) of the back buffer as drawn so far, and of the frame
// presented last; frames presented since the reset.
const uint32_t* HeadlessBackBuffer();
const uint32_t* HeadlessPresented();
int64_t HeadlessFrameCount();
// Frames whose pixels were sent to the window (a frame equal to the one
// before is not sent again), and a window that lost its picture.
int64_t HeadlessUploadCount();
void HeadlessExpose();
// The pixels the calls of the frame presented last make when drawn afresh
// (between frames; the back buffer is left holding them).
const uint32_t* HeadlessRedrawPresented();

// The mixer runs as the clock advances, at 44100 Hz. While capturing, the
// mixed stereo samples are kept for HeadlessTakeAudio (off after a reset).
void HeadlessCaptureAudio(bool on);
std::vector<int16_t> HeadlessTakeAudio();
