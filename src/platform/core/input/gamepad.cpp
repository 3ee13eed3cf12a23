/*
 * Marks the keyboard snapshot's keys for each held pad button and each tilted stick axis. It only
 * sets marks and never clears them, so keys already held stay held.
 */
#include "gamepad.h"

namespace {
constexpr int kZ = 0x2C, kX = 0x2D, kC = 0x2E, kP = 0x19;
constexpr int kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;

// Indexed in PadButton order, so west and north both press C.
constexpr int kKeyOfButton[kPadButtonCount] = {kZ, kX, kC, kC, kP, kUp, kDown, kLeft, kRight};
}  // namespace

void AddPadKeys(const PadState& pad, signed char snapshot[256]) {
  for (int b = 0; b < kPadButtonCount; ++b)
    if (pad.button[b]) snapshot[kKeyOfButton[b]] = 1;
  // Each axis at or past the threshold presses its arrow, so stick_x of -20000 sets kLeft.
  if (pad.stick_x <= -kStickThreshold) snapshot[kLeft] = 1;
  if (pad.stick_x >= kStickThreshold) snapshot[kRight] = 1;
  if (pad.stick_y <= -kStickThreshold) snapshot[kUp] = 1;
  if (pad.stick_y >= kStickThreshold) snapshot[kDown] = 1;
}
