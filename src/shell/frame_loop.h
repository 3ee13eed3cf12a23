// Start-up and the frame loop, split so that a test can step one frame at
// a time.
#pragma once

// Start-up up to the frame loop: window, state, money, assets, title
// music. 0, or -1 when the platform cannot start (nothing is loaded then).
int StartUp();
// One pass of the frame loop. 0 to go on, non-zero when the window closed
// (or the back buffer could not be cleared) and the loop must end.
int RunFrame();
// After the loop: stop the platform.
void ShutDown();

// The program: StartUp, frames until the window closes, ShutDown. 0 after
// a normal end, -1 when the platform could not start.
int WinMain();
