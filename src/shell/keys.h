// Key hold counters: how many frames in a row each key has been down.
// Scenes read only these, never the keyboard.
#pragma once

// DirectInput scan codes of the keys the game reads.
enum {
  kKeyZ = 0x2C,
  kKeyX = 0x2D,
  kKeyC = 0x2E,
  kKeyP = 0x19,
  kKeyUp = 0xC8,
  kKeyDown = 0xD0,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
};

extern int key_hold[256];

// Once per frame, before any scene runs. Always 0.
int UpdateKeyState(int hold[256]);

// First frame of a press.
inline bool KeyPressed(int code) { return key_hold[code] == 1; }
// Down in this frame.
inline bool KeyDown(int code) { return key_hold[code] >= 1; }
// Down in this frame and the one before.
inline bool KeyHeld(int code) { return key_hold[code] > 1; }
