// The heavy frame of bench/heavy_frame.h, drawn inside the browser by the
// browser build's own code, to set against the native figure. Prints the
// time per frame.
#include <emscripten.h>

#include <cmath>
#include <cstdio>

#include "heavy_frame.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {
HeavyFrameHandles Load() {
  HeavyFrameHandles h{};
  static int slimes[96], effects[8];
  SetColourKey(0, 0, 0);
  h.grass = LoadSprite("gazou\\kusa1.png", 0);
  SetColourKey(255, 255, 255);
  h.forest = LoadSprite("gazou\\mori3.png", 0);
  LoadSpriteSheet("gazou\\suraimu.png", 96, 12, 8, 32, 32, slimes, 0);
  h.slime = slimes[30];
  SetColourKey(0, 0, 0);
  LoadSpriteSheet("gazou\\attack_effect.png", 8, 8, 1, 120, 120, effects, 0);
  h.effect = effects[3];
  h.band = LoadSprite("gazou\\huti_haikei.png", 0);
  SetColourKey(0, 128, 255);
  h.talk = LoadSprite("gazou\\kaiwa_haikei.png", 0);
  h.colour = MakeColour(255, 255, 255);
  return h;
}

}  // namespace

int main() {
  SetWindowTitle("frame bench");
  if (StartPlatform() != 0 || TargetBackBuffer(-2) != 0) return 1;
  SetTextSize(20);
  const HeavyFrameHandles h = Load();
  for (int i = 0; i < 50; ++i) DrawHeavyFrame(h);  // warm-up, glyph cache filled
  // The best of 40 batches: the browser gives no processor time, and the
  // wall clock of a shared machine counts other programs' time too.
  constexpr int kBatches = 40, kFrames = 25;
  double draw_us = 1e9;
  for (int b = 0; b < kBatches; ++b) {
    const double start = emscripten_get_now();
    for (int i = 0; i < kFrames; ++i) DrawHeavyFrame(h);
    draw_us = std::fmin(draw_us, (emscripten_get_now() - start) * 1000.0 / kFrames);
  }
  // Presenting: the conversion and the canvas upload, with the wait for
  // the next refresh in it; timed over whole frames.
  const double p0 = emscripten_get_now();
  for (int i = 0; i < 60; ++i) PresentFrame();
  const double frame_ms = (emscripten_get_now() - p0) / 60;
  std::printf("heavy frame: %.0f us per frame drawn (best of %d batches of %d); "
              "presented frames every %.1f ms\n", draw_us, kBatches, kFrames, frame_ms);
  return 0;
}
