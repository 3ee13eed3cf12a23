// The heavy frame of bench/heavy_frame.h, drawn inside the browser by the
// browser build's own code, to set against the native figure. Prints the
// time per frame drawn and rasterised (what the native benchmark times),
// and the whole frame with its presenting to the canvas and its mixing.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "heavy_frame.h"
#include "platform/core/draw/draw_list.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"

// backend.cpp: the next frame goes on the canvas whole.
void ForgetCanvasFrame();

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

// One heavy frame, rasterised into the back buffer.
void DrawAndRasterise(const HeavyFrameHandles& h) {
  DrawHeavyFrame(h);
  FlushDrawing();
}
}  // namespace

int main() {
  SetWindowTitle("frame bench");
  if (StartPlatform() != 0 || TargetBackBuffer(-2) != 0) return 1;
  SetTextSize(20);
  const HeavyFrameHandles h = Load();
  for (int i = 0; i < 50; ++i) DrawAndRasterise(h);  // warm-up, glyph cache filled
  // The best of 40 batches: the browser gives no processor time, and the
  // wall clock of a shared machine counts other programs' time too.
  constexpr int kBatches = 40, kFrames = 25;
  double draw_us = 1e9;
  for (int b = 0; b < kBatches; ++b) {
    const double start = emscripten_get_now();
    for (int i = 0; i < kFrames; ++i) DrawAndRasterise(h);
    draw_us = std::fmin(draw_us, (emscripten_get_now() - start) * 1000.0 / kFrames);
  }
  // The same in processor time, read from outside by bench/web/figures.js
  // (a busy machine stretches the wall clock, not the processor time): a
  // burst of frames between two marks, each held until the reader has
  // taken its count. Three bursts, of which the reader takes the median,
  // as the native figure is the median of three.
  if (EM_ASM_INT({ return location.search.indexOf('cpu') >= 0; })) {
    constexpr int kBurst = 400, kMarks = 4;
    for (int mark = 1; mark <= kMarks; ++mark) {
      if (mark > 1) {
        for (int i = 0; i < kBurst; ++i) DrawAndRasterise(h);
      }
      EM_ASM({ cpuRead = 0; console.log('cpu mark ' + $0 + ' ' + $1 + ' ' + $2); }, mark, kBurst, mark == kMarks);
      while (!EM_ASM_INT({ return cpuRead; })) emscripten_sleep(20);
    }
  }
  // Whole frames as the game makes them: drawn, rasterised, converted and
  // put on the canvas, the sound mixed, then the wait for the next refresh.
  // A frame the same as the one shown would be neither rasterised nor
  // presented, so the shown one is forgotten each time, and so is the
  // canvas's copy: every frame is converted and put whole, as a frame
  // changed everywhere is (the game's usual frames change less). The page times
  // each frame (bench.html) from its animation-frame callback's start to
  // its request for the next one: the wait and the browser's request left
  // out.
  constexpr int kWhole = 120;
  PresentFrame();
  EM_ASM({ frameWork.length = 0; });
  for (int i = 0; i < kWhole; ++i) {
    DrawHeavyFrame(h);
    ForgetShownFrame();
    ForgetCanvasFrame();
    PresentFrame();
  }
  std::vector<double> whole(size_t(EM_ASM_INT({ return frameWork.length; })));
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = EM_ASM_DOUBLE({ return frameWork[$0] * 1000; }, int(i));
  std::sort(whole.begin(), whole.end());
  if (whole.empty()) whole.push_back(0);
  std::printf("heavy frame: %.0f us per frame drawn and rasterised (best of %d batches of %d); "
              "%.0f us per whole frame presented (median of %zu, best %.0f)\n",
              draw_us, kBatches, kFrames, whole[whole.size() / 2], whole.size(), whole[0]);
  return 0;
}
