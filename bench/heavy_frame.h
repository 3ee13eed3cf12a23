// The heavy frame: the battle's field, a crowd of slimes with labels, the
// hero, the slash, the conversation box and the menu's highlight band, the
// heaviest mix any frame of the game draws. Drawn by the native benchmark
// and by the browser's, each loading the pictures its own way.
#pragma once
#include <cmath>

#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"

struct HeavyFrameHandles {
  int grass, forest, slime, effect, talk, band, colour;
};

inline void DrawHeavyFrame(const HeavyFrameHandles& h) {
  ClearBackBuffer();
  DrawSprite(0, 0, h.grass, 1);
  DrawSprite(0, 0, h.forest, 1);
  for (int i = 0; i < 100; ++i) {
    int x = (i * 97) % 780, y = 128 + (i * 53) % 420;
    DrawSprite(x, y, h.slime, 1);
    DrawLabelF(x, y - 18, h.colour, "HP:%d ", 100 + i);
  }
  DrawSpriteRotated(414, 338, 1.5, 0, h.slime, 1, 0);
  DrawSpritePivot(408, 340, 22, 22, 1.0, -M_PI / 4, h.slime, 1, 0);
  DrawSpriteStretch(280, 264, 0, 0, 120.0 / 120, 150.0 / 120, 0, h.effect, 1, 0);
  SetBlend(kBlendAlpha, 200);
  DrawSprite(0, 376, h.talk, 1);
  SetBlend(kBlendAdd, 255);
  DrawSprite(0, 110, h.band, 1);
  DrawSprite(0, 110, h.band, 1);
  SetBlend(kBlendNone, 0);
}
