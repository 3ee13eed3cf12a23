// The window, the frame and colours. The game calls these from start-up and
// from the frame loop; nothing here is SDL-specific.
#pragma once

// Before StartPlatform: record the wished mode (800 x 600, 16 bits, 60 Hz).
// Width or height <= 0, or depth other than 8/16/32, gives -1.
int RequestScreenMode(int width, int height, int colour_bits, int refresh_rate);
// 1 = windowed. Recorded only; the game always runs in a window.
int UseWindowedMode(int flag);
// The player's command-line choices, before StartPlatform: 1 = start in
// full screen; scale = the window's size as a whole multiple of 800 x 600
// (1 to 16; smaller if the screen is smaller). F11 and Alt+Enter switch
// between the window and full screen at any time.
int UsePlayerDisplay(int full_screen, int scale);
// UTF-8 caption the window opens with.
int SetWindowTitle(const char* text);

// Opens the centred, fixed-size window and readies drawing, sound, keys and
// the random generator. -1 when any of it fails, or when another copy of the
// game already runs. A second call after success does nothing and gives 0.
int StartPlatform();
// -2 selects the back buffer as the drawing target. Non-zero before start.
int TargetBackBuffer(int target);
// Handles window events. 0 while open, -1 forever once closed. While the
// window is inactive or minimised it does not return (sounds are paused).
int PumpMessages();
// Fills the whole back buffer with black.
int ClearBackBuffer();
// Shows the back buffer and returns at the next display refresh.
int PresentFrame();
// Stops every sound, frees images and sounds, closes the window.
int StopPlatform();

// Opaque colour value for text and rectangles.
int MakeColour(int red, int green, int blue);
