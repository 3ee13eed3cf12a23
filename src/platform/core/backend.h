// What the shared platform code needs from a backend (SDL for the game, web
// for the browser, headless for tests). One backend is linked per program.
#pragma once
#include <cstdint>

struct WindowRequest {
  int width = 800;
  int height = 600;
  int refresh_rate = 60;
  const char* title = "";
  // The player's choices: start in full screen; the window's size as a
  // whole multiple of the picture (the picture itself stays 800 x 600).
  bool full_screen = false;
  int scale = 1;
  // A problem found before start that leaves the player without text,
  // pictures or sound, or "": shown once where a player without a terminal
  // sees it (a message box), while the game goes on. Shown only by the copy
  // that gets to run, and before any other thread of the program exists.
  const char* problem = "";
  // Timing a demo: nothing is shown or heard, so no window, sound device,
  // box or claim on the screen is wanted (a server without a display or a
  // sound card times demos too).
  bool unseen = false;
};

// Opens the window, audio device and keyboard. 0 or -1.
int BackendStart(const WindowRequest& request);
void BackendStop();
// Handles events; blocks while the window is inactive. 0 open, -1 closed.
int BackendPump();
// Handles pending events without waiting: whether the window is being
// closed. Start-up asks between its loads, so a close is obeyed at once.
bool BackendCloseAsked();
// Shows 800 x 600 pixels of 0x00RRGGBB and waits for the next refresh.
void BackendPresent(const uint32_t* pixels);
// The frame is the one shown last: waits for the next refresh like
// BackendPresent, sending the pixels again only when the window lost its
// picture (exposed, restored, shown again).
void BackendKeepFrame(const uint32_t* pixels);
// Key state indexed by DirectInput scan code, gamepads included (as the
// keys their buttons stand for).
void BackendReadKeys(signed char snapshot[256]);
// Milliseconds since BackendStart, never going backwards.
int64_t BackendMs();
void BackendSleepMs(int ms);
// Seed for the random generator.
uint64_t BackendSeed();
// Whether assets are decoded ahead on a second thread at start.
bool BackendPrefetches();
// An asset file (named as on this system) that is not there yet but on its
// way: the browser downloads the music needed later behind the title. True
// until the file is in place, or will never come. Native systems have every
// file at once.
bool BackendAssetComing(const char* name);

// What a backend asks of the shared code: whether an inactive or minimised
// window holds the game (with its sound paused) until it is active again.
bool HoldWhileInactive();

// Audio: the mixer runs inside the backend's audio callback (or on demand
// in tests); these guard the mixer's state from the game thread.
int BackendAudioRate();
void BackendLockAudio();
void BackendUnlockAudio();
