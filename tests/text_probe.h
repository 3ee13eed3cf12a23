// Looks for a text in the presented frame: the text is drawn alone on a
// cleared back buffer, and every pixel it lights must be lit the same way
// in the frame the game presented last.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/draw.h"
#include "platform/headless/controls.h"
#include "platform/text.h"
#include "platform/window.h"

// The pixels (index, colour) a label lights on its own. Call between
// frames only: it clears the back buffer, which the next frame clears anyway.
inline std::vector<std::pair<int, uint32_t>> LabelPixels(int x, int y, const char* text,
                                                         int size = 20, int red = 255,
                                                         int green = 255, int blue = 255) {
  ClearBackBuffer();
  SetBlend(kBlendNone, 0);
  SetTextSize(size);
  DrawLabel(x, y, text, MakeColour(red, green, blue), 0);
  SetTextSize(20);
  std::vector<std::pair<int, uint32_t>> lit;
  const uint32_t* alone = HeadlessBackBuffer();
  for (int i = 0; i < 800 * 600; ++i)
    if (alone[i] != 0) lit.push_back({i, alone[i]});
  ClearBackBuffer();
  return lit;
}

// Whether the presented frame shows all of those pixels; touches nothing.
inline bool PixelsShown(const std::vector<std::pair<int, uint32_t>>& lit) {
  const uint32_t* shown = HeadlessPresented();
  for (const auto& [i, colour] : lit)
    if (shown[i] != colour) return false;
  return !lit.empty();
}

inline bool TextShown(int x, int y, const char* text, int size = 20, int red = 255,
                      int green = 255, int blue = 255) {
  return PixelsShown(LabelPixels(x, y, text, size, red, green, blue));
}
