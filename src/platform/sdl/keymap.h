// SDL scancodes to DirectInput scan codes (the numbering the game's key
// counters use). Internal to the SDL backend.
#pragma once

// DirectInput code of an SDL scancode, or -1 when the key has none.
int DirectInputCode(int sdl_scancode);
