// Looks for a text in the presented frame: the text is drawn alone on a
// cleared back buffer, and every pixel it lights must be lit the same way
// in the frame the game presented last. Call between frames only (it
// clears the back buffer, which the next frame clears anyway).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/draw.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "platform/window.h"

inline bool TextShown(int x, int y, const char* text, int size = 20, int red = 255, int green = 255,
                      int blue = 255) {
  const uint32_t* shown = HeadlessPresented();
  ClearBackBuffer();
  SetBlend(kBlendNone, 0);
  SetTextSize(size);
  DrawLabel(x, y, text, MakeColour(red, green, blue), 0);
  SetTextSize(20);
  const uint32_t* alone = HeadlessBackBuffer();
  int lit = 0;
  bool all = true;
  for (int i = 0; i < 800 * 600; ++i) {
    if (alone[i] == 0) continue;
    ++lit;
    if (shown[i] != alone[i]) all = false;
  }
  ClearBackBuffer();
  return lit > 0 && all;
}
