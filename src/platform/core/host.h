// What the SDL backend needs from the host beneath SDL: one copy of the
// game at a time, sleeping to a frame deadline, clocks and a seed. One file
// per host implements it (posix/host.cpp, windows/host.cpp).
#pragma once
#include <cstdint>

// Claims the single copy, named after the caption; false when another copy
// of the game already runs for this user (and display).
bool HostStart(const char* title);
// Releases the claim and whatever HostStart set up.
void HostStop();
// Whether the system asked the game to end (SIGTERM, SIGINT, SIGHUP; a
// console's Ctrl+C or close): taken as the window's close button.
bool HostCloseRequested();
// Called once the video system is up: a display that goes away (the
// player logs out, a remote session drops) ends the game at once with
// exit code 1 and one line on stderr.
void HostWatchDisplay();
// Keeps the system's sound libraries from printing each failed probe for
// a sound card; called before SDL opens audio.
void QuietAudioErrors();
// Whether presents paced by vsync are worth measuring: a GPU is there.
bool HostHasGpu();
// Frame pacing: RestartPacer starts the cadence now; PaceFrame sleeps to
// one frame after the last deadline, and a late frame restarts the cadence
// instead of rushing to catch up.
void RestartPacer();
void PaceFrame(int64_t frame_ns);
// Seconds on a steady clock, and processor time used by this process.
double WallSeconds();
double CpuSeconds();
// Seed for the random generator.
uint64_t HostSeed();
