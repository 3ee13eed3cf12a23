// The browser's backend: the part of the back buffer that changed goes to a
// canvas once per animation frame, the keyboard comes from key events, and
// the sound is mixed on the audio thread from a copy of the clips that this
// side keeps told of every change (library.js); here the plays only
// move on with the clock. Waiting (for the next refresh, in a sleep, while
// the tab is hidden) hands control back to the browser through Asyncify,
// so the game's loop stays a plain loop.
#include <emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/draw/draw_list.h"
#include "platform/core/sound/mixer.h"
#include "platform/core/draw/raster.h"
#include "platform/core/single_copy.h"
#include "input.h"

extern "C" {
// library.js
int WebStart(int width, int height, const char* title);
void WebShowFrame(const uint32_t* rgba, int left, int top, int width, int height);
void WebWaitForFrame();
int WebHidden();
int WebHiddenCount();
void WebReadKeys(signed char* snapshot);
void WebQueueSound(const int16_t* frames, int count, int rate);
int WebMixerState();
void WebMixerTell(int op, int handle, int a, int b, const void* data, int size);
double WebSeed();
}

namespace {
constexpr int kRate = 44100;

bool started = false;
double start_ms = 0;
int64_t mixed_frames = 0;
int hidden_seen = 0;
std::vector<uint32_t> rgba(size_t(kScreenW) * kScreenH);
std::vector<int16_t> pending;
// Whether the audio thread mixes from its copy of the clips.
bool mirrored = false;

// Once the audio thread's mixer runs it is given the clips as they are and
// from then on told every change; should it fail, the mixing comes back
// here.
void FollowMixer() {
  const int state = WebMixerState();
  if (!mirrored && state == 1) {
    mirrored = true;
    pending.clear();
    SetSoundMirror(WebMixerTell);
    MirrorAllClips();
  } else if (mirrored && state == 2) {
    mirrored = false;
    SetSoundMirror(nullptr);
  }
}

// The plays keep pace with the clock whether or not the page may make a
// sound yet, so no game timing depends on when the player first clicks.
void MixToNow() {
  FollowMixer();
  const int64_t target = int64_t(BackendMs()) * kRate / 1000;
  if (mirrored) {
    // Heard from the audio thread's copy: here they only move on.
    if (mixed_frames < target) AdvanceAudio(target - mixed_frames);
    mixed_frames = std::max(mixed_frames, target);
    return;
  }
  while (mixed_frames < target) {
    const int n = int(std::min<int64_t>(target - mixed_frames, 4096));
    const size_t at = pending.size();
    pending.resize(at + size_t(n) * 2);
    MixAudio(pending.data() + at, n);
    mixed_frames += n;
  }
}

void FlushSound() {
  if (!pending.empty()) WebQueueSound(pending.data(), int(pending.size() / 2), kRate);
  pending.clear();
}

// After the tab was hidden the sounds go on from where they stopped: the
// time away is not mixed.
void SkipTimeAway() {
  const int count = WebHiddenCount();
  if (count == hidden_seen) return;
  hidden_seen = count;
  pending.clear();
  mixed_frames = int64_t(BackendMs()) * kRate / 1000;
}
}  // namespace

int BackendStart(const WindowRequest& request) {
  if (!ClaimSingleCopy(request.title)) return -1;
  if (WebStart(request.width, request.height, request.title) != 0) return -1;
  start_ms = emscripten_get_now();
  mixed_frames = 0;
  hidden_seen = WebHiddenCount();
  pending.clear();
  started = true;
  return 0;
}

void BackendStop() {
  pending.clear();
  started = false;
}

int BackendPump() {
  if (WebHidden()) {
    // Held here while the tab is hidden (the page pauses the sound).
    while (WebHidden()) emscripten_sleep(100);
  }
  SkipTimeAway();
  // Closing the tab ends the page outright: the window never reports closed.
  return 0;
}

bool BackendCloseAsked() { return false; }


namespace {
// Four 0x00RRGGBB words to the canvas's R, G, B, A bytes: bytes 2 and 0 of
// each word swapped, the top one made opaque.
inline v128_t CanvasPixels(v128_t p) {
  return wasm_v128_or(wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15),
                      wasm_i32x4_splat(int32_t(0xFF000000u)));
}

// Rows are compared in blocks of 16 pixels, from each end towards the first
// difference, so a row that changed in a few places costs little more than
// one that did not.
constexpr int kBlock = 16;
static_assert(kScreenW % kBlock == 0);
inline bool BlockDiffers(const uint32_t* p, const uint32_t* q) {
  v128_t d = wasm_v128_xor(CanvasPixels(wasm_v128_load(p)), wasm_v128_load(q));
  for (int i = 4; i < kBlock; i += 4)
    d = wasm_v128_or(d, wasm_v128_xor(CanvasPixels(wasm_v128_load(p + i)), wasm_v128_load(q + i)));
  return wasm_v128_any_true(d);
}

// Only what changed since the frame shown last is converted and put on the
// canvas: a battle moves its sprites over a field that mostly stays, and
// the browser's own copy onto the canvas costs by the pixel. rgba always
// holds the whole frame shown, so the page can put all of it back at any
// time (a canvas lost and restored by the browser).
struct Box {
  int left, top, right, bottom;
};
Box ConvertChanges(const uint32_t* pixels) {
  Box box{kScreenW, kScreenH, 0, 0};
  for (int y = 0; y < kScreenH; ++y) {
    const uint32_t* p = pixels + size_t(y) * kScreenW;
    uint32_t* q = rgba.data() + size_t(y) * kScreenW;
    int l = 0;
    while (l < kScreenW && !BlockDiffers(p + l, q + l)) l += kBlock;
    if (l == kScreenW) continue;
    int r = kScreenW;
    while (!BlockDiffers(p + r - kBlock, q + r - kBlock)) r -= kBlock;
    for (int x = l; x < r; x += 4) wasm_v128_store(q + x, CanvasPixels(wasm_v128_load(p + x)));
    box.top = std::min(box.top, y), box.bottom = y + 1;
    box.left = std::min(box.left, l), box.right = std::max(box.right, r);
  }
  return box;
}
// When the drawing knows where the frame changed against the one the
// canvas shows, only those boxes are converted and put, with no compare.
// They lie on the drawing's grid, so their rows go four pixels at a time.
static_assert(kChangeGrid % 4 == 0);
void ConvertBoxes(const uint32_t* pixels, const std::vector<ScreenBox>& boxes) {
  for (const ScreenBox& box : boxes) {
    for (int y = box.top; y < box.bottom; ++y) {
      const uint32_t* p = pixels + size_t(y) * kScreenW;
      uint32_t* q = rgba.data() + size_t(y) * kScreenW;
      for (int x = box.left; x < box.right; x += 4) wasm_v128_store(q + x, CanvasPixels(wasm_v128_load(p + x)));
    }
    WebShowFrame(rgba.data(), box.left, box.top, box.right - box.left, box.bottom - box.top);
  }
}

void ShowChanges(const uint32_t* pixels, const std::vector<ScreenBox>* boxes) {
  if (boxes) return ConvertBoxes(pixels, *boxes);
  const Box box = ConvertChanges(pixels);
  if (box.top < box.bottom)
    WebShowFrame(rgba.data(), box.left, box.top, box.right - box.left, box.bottom - box.top);
}
// Reached through a pointer: the optimiser would otherwise inline it into
// the frame loop, whose code Asyncify instruments for its waits, and the
// pixel loop would pay for the unwinding checks and spilled locals.
void (*volatile show_changes)(const uint32_t*, const std::vector<ScreenBox>*) = ShowChanges;

// The frame (counted as the drawing counts them) the canvas shows; 0 when
// it may show another picture.
uint64_t canvas_frame = 0;
}  // namespace

void BackendPresent(const uint32_t* pixels) {
  show_changes(pixels, ChangesSince(canvas_frame));
  canvas_frame = FramesFinished();
  MixToNow();
  FlushSound();
  WebWaitForFrame();
  SkipTimeAway();
}

// For the browser's frame benchmark: the next frame is put on the canvas
// whole, as one that differs everywhere from the last would be.
void ForgetCanvasFrame() {
  std::fill(rgba.begin(), rgba.end(), 0u);
  canvas_frame = 0;
}

// The canvas keeps the frame shown last; only the sound and the wait remain.
void BackendKeepFrame(const uint32_t*) {
  canvas_frame = HeldAfterKeep(canvas_frame);
  MixToNow();
  FlushSound();
  WebWaitForFrame();
  SkipTimeAway();
}

void BackendReadKeys(signed char snapshot[256]) {
  WebReadKeys(snapshot);
  AddPageInput(snapshot);
}

int64_t BackendMs() { return started ? int64_t(emscripten_get_now() - start_ms) : 0; }

void BackendSleepMs(int ms) {
  MixToNow();
  FlushSound();
  emscripten_sleep(unsigned(std::max(ms, 0)));
  SkipTimeAway();
}

uint64_t BackendSeed() {
  const double seed = WebSeed();
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  return bits ^ uint64_t(emscripten_get_now() * 1000.0);
}

int BackendAudioRate() { return kRate; }

bool BackendPrefetches() { return false; }

// Nothing to guard: only the game's thread touches these clips (the audio
// thread mixes from its own copy). Where the page mixes for itself, a
// sound started (or stopped) now begins with the first sample not yet
// mixed, as on the audio thread natively, which here is the first one this
// frame hands on, not one behind the frame's own samples.
void BackendLockAudio() {}
void BackendUnlockAudio() {}

// The mixer on the audio thread calls these in its own instance of the
// module, through its table: applying a change, room for the bytes a change
// brings, and mixing.
namespace {
void* MixerAlloc(size_t size) { return std::malloc(size); }
void MixerFree(void* at) { std::free(at); }
}  // namespace
extern "C" EMSCRIPTEN_KEEPALIVE const void* WebMixerEntries() {
  static const void* const entries[] = {reinterpret_cast<const void*>(&ApplyMirror),
                                        reinterpret_cast<const void*>(&MixerAlloc),
                                        reinterpret_cast<const void*>(&MixerFree),
                                        reinterpret_cast<const void*>(&MixAudio)};
  return entries;
}
