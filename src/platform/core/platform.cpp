// The window, frame, clock, random and keyboard operations over whichever
// backend is linked in.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "asset_files.h"
#include "backend.h"
#include "demo_hooks.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "draw_list.h"
#include "images.h"
#include "platform/keyboard.h"
#include "mixer.h"
#include "prefetch.h"
#include "raster.h"
#include "text_internal.h"
#include "platform/window.h"

namespace {
WindowRequest request;
std::string title;
bool started = false;
uint64_t random_state = 0;

// splitmix64: small, fast and uniform over its 64-bit outputs.
uint32_t NextRandom() {
  uint64_t z = (random_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((z ^ (z >> 31)) >> 32);
}
}  // namespace

int RequestScreenMode(int width, int height, int colour_bits, int refresh_rate) {
  if (width <= 0 || height <= 0 || (colour_bits != 8 && colour_bits != 16 && colour_bits != 32))
    return -1;
  request.width = width;
  request.height = height;
  request.refresh_rate = refresh_rate;
  return 0;
}

int UseWindowedMode(int /*flag*/) { return 0; }

int UsePlayerDisplay(int full_screen, int scale) {
  if (scale < 1 || scale > 16) return -1;
  request.full_screen = full_screen != 0;
  request.scale = scale;
  return 0;
}

int SetWindowTitle(const char* text) {
  title = text ? text : "";
  return 0;
}

int StartPlatform() {
  if (started) return 0;
  request.title = title.c_str();
  // The pictures decode on the other core while the window opens.
  if (BackendPrefetches()) StartPrefetch();
  if (BackendStart(request) != 0) {
    StopPrefetch();
    return -1;
  }
  random_state = DemoSeed(BackendSeed());
  ResetAssetReport();
  OpenFont();
  // The back buffer's memory is first written here rather than by the
  // first frame's clear: the first touch of each page costs the system a
  // fault, some milliseconds for the whole buffer.
  std::fill(std::begin(back_buffer), std::end(back_buffer), 0u);
  SetColourKey(0, 0, 0);
  SetBlend(kBlendNone, 0);
  started = true;
  return 0;
}

int TargetBackBuffer(int target) { return started && target == -2 ? 0 : -1; }

int PumpMessages() {
  if (!started) return -1;
  // The frame loop begins once start-up has loaded everything.
  ReportIfNoAssetFound();
  StopPrefetch();
  return DemoPump(BackendPump());
}

int PresentFrame() {
  if (!started) return -1;
  // Timing a demo: every frame drawn, none shown or waited for.
  if (DemoTimed()) return FinishFrame(), 0;
  if (FinishFrame()) {
    BackendPresent(back_buffer);
  } else {
    BackendKeepFrame(back_buffer);
  }
  return 0;
}

int StopPlatform() {
  if (!started) return 0;
  StopPrefetch();
  ReleaseClips();
  ForgetShownFrame();
  ReleaseImages();
  ReleaseFonts();
  BackendStop();
  DemoStop();
  started = false;
  return 0;
}

Tick NowMs() { return started ? DemoClock(BackendMs()) : 0; }

int RandomInt(int max) {
  if (max < 0) return 0;
  return int((uint64_t(NextRandom()) * (uint64_t(max) + 1)) >> 32);
}

int ReadKeyboard(signed char snapshot[256]) {
  for (int k = 0; k < 256; ++k) snapshot[k] = 0;
  if (started) BackendReadKeys(snapshot);
  DemoKeys(snapshot);
  return 0;
}
