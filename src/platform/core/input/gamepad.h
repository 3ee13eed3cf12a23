// Gamepads as the keyboard: the D-pad and left stick act as the arrow
// keys, south (A) as Z, east (B) as X, north and west (Y, X) as C, Start as
// P. Both backends report their pads in this one form, so a button counts
// exactly as its key, and a key held with its button counts once.
#pragma once

// Buttons in the standard controller layout (positions, not labels).
enum PadButton {
  kPadSouth,
  kPadEast,
  kPadWest,
  kPadNorth,
  kPadStart,
  kPadUp,
  kPadDown,
  kPadLeft,
  kPadRight,
  kPadButtonCount
};

struct PadState {
  bool button[kPadButtonCount] = {};
  // Left stick, -32768 (left / up) to 32767 (right / down).
  int stick_x = 0;
  int stick_y = 0;
};

// Beyond half-way the stick counts as its arrow key.
constexpr int kStickThreshold = 16384;

// Marks in the keyboard snapshot (DirectInput codes) the keys the pad holds.
void AddPadKeys(const PadState& pad, signed char snapshot[256]);
