/*
 * Fills the snapshot with the page's keys, then turns each readable gamepad slot's buttons and
 * stick into a PadState and adds the keys it maps to.
 */
#include "input.h"

#include "platform/core/input/gamepad.h"

extern "C" {
// input.js
void WebReadPageKeys(signed char* snapshot);
int WebPadSlots();
int WebReadPad(int slot, int* buttons, int* stick);
}

void AddPageInput(signed char snapshot[256]) {
  WebReadPageKeys(snapshot);
  const int slots = WebPadSlots();
  for (int slot = 0; slot < slots; ++slot) {
    int buttons[kPadButtonCount] = {};
    int stick[2] = {};
    // A slot that WebReadPad reports as empty (0) adds nothing.
    if (!WebReadPad(slot, buttons, stick)) continue;
    PadState pad;
    for (int b = 0; b < kPadButtonCount; ++b) pad.button[b] = buttons[b] != 0;
    pad.stick_x = stick[0];
    pad.stick_y = stick[1];
    AddPadKeys(pad, snapshot);
  }
}
