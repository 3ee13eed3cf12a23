// The test backend: nothing reaches a screen, a speaker or a keyboard.
// Time moves only when a frame is presented, a sleep is taken or a test
// moves it; sound is mixed as time moves.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/draw/draw_list.h"
#include "controls.h"
#include "platform/core/sound/mixer.h"
#include "platform/core/draw/raster.h"

namespace {
constexpr int kRate = 44100;
constexpr uint64_t kSeed = 0x5EED5EEDull;

int64_t clock_us = 0;
int64_t frame_us = 16667;
int64_t mixed_frames = 0;
int64_t frames_presented = 0;
int64_t frames_uploaded = 0;
bool exposed = false;
bool closed = false;
bool fail_start = false;
std::vector<std::string> problems_shown;
bool prefetch = false;
std::set<std::string> coming;
bool capture = false;
signed char keys[256];
uint32_t presented[kScreenW * kScreenH];
std::vector<int16_t> captured;
std::function<void()> pump_hook;
std::map<int, PadState> pads;

void MixUpTo(int64_t us) {
  // Whole seconds apart, so that clocks years ahead cannot overflow.
  const int64_t target = us / 1000000 * kRate + us % 1000000 * kRate / 1000000;
  // A jump of days (clock-wrap tests) mixes only its last ten minutes.
  mixed_frames = std::max(mixed_frames, target - int64_t(kRate) * 600);
  while (mixed_frames < target) {
    int n = int(std::min<int64_t>(target - mixed_frames, 4096));
    int16_t buffer[4096 * 2];
    MixAudio(buffer, n);
    if (capture) captured.insert(captured.end(), buffer, buffer + n * 2);
    mixed_frames += n;
  }
}

void Advance(int64_t us) {
  clock_us += us;
  MixUpTo(clock_us);
}
}  // namespace

void HeadlessReset() {
  clock_us = 0;
  frame_us = 16667;
  mixed_frames = 0;
  frames_presented = 0;
  frames_uploaded = 0;
  exposed = false;
  closed = false;
  fail_start = false;
  problems_shown.clear();
  prefetch = false;
  coming.clear();
  capture = false;
  captured.clear();
  pump_hook = nullptr;
  pads.clear();
  std::memset(keys, 0, sizeof keys);
  std::memset(presented, 0, sizeof presented);
}

void HeadlessFailStart(bool fail) { fail_start = fail; }
const std::vector<std::string>& HeadlessProblemsShown() { return problems_shown; }
void HeadlessPrefetch(bool on) { prefetch = on; }
bool BackendPrefetches() { return prefetch; }
// The backend is asked with '/' between folders on every system, so a test's
// Windows path is spelled that way too.
void HeadlessAssetComing(const std::string& name, bool on) {
  std::string asked = name;
  std::replace(asked.begin(), asked.end(), '\\', '/');
  if (on) coming.insert(asked);
  else coming.erase(asked);
}
bool BackendAssetComing(const char* name) { return name && coming.count(name) > 0; }
void HeadlessSetFrameMicros(int64_t us) { frame_us = us; }
void HeadlessAdvanceMs(int64_t ms) { Advance(ms * 1000); }
int64_t HeadlessElapsedMs() { return clock_us / 1000; }

void HeadlessSetKeys(const std::vector<int>& codes) {
  std::memset(keys, 0, sizeof keys);
  for (int code : codes)
    if (code >= 0 && code < 256) keys[code] = 1;
}

void HeadlessPlugPad(int id) { pads[id] = PadState{}; }

void HeadlessSetPad(int id, const PadState& state) {
  if (auto pad = pads.find(id); pad != pads.end()) pad->second = state;
}

void HeadlessUnplugPad(int id) { pads.erase(id); }

void HeadlessCloseWindow() { closed = true; }
void HeadlessOnPump(std::function<void()> hook) { pump_hook = std::move(hook); }
const uint32_t* HeadlessBackBuffer() {
  FlushDrawing();
  return back_buffer;
}
const uint32_t* HeadlessPresented() { return presented; }
int64_t HeadlessFrameCount() { return frames_presented; }
const uint32_t* HeadlessRedrawPresented() {
  RedrawShownFrame();
  return back_buffer;
}
int64_t HeadlessUploadCount() { return frames_uploaded; }
void HeadlessExpose() { exposed = true; }
void HeadlessCaptureAudio(bool on) { capture = on; }

std::vector<int16_t> HeadlessTakeAudio() {
  std::vector<int16_t> out;
  out.swap(captured);
  return out;
}

int BackendStart(const WindowRequest& request) {
  if (fail_start) return -1;
  if (request.problem && *request.problem) problems_shown.push_back(request.problem);
  return 0;
}
void BackendStop() {}

int BackendPump() {
  if (pump_hook) pump_hook();
  return closed ? -1 : 0;
}

bool BackendCloseAsked() { return closed; }

void BackendPresent(const uint32_t* pixels) {
  std::memcpy(presented, pixels, sizeof presented);
  ++frames_uploaded;
  exposed = false;
  BackendKeepFrame(pixels);
}

void BackendKeepFrame(const uint32_t* pixels) {
  if (exposed) return BackendPresent(pixels);
  ++frames_presented;
  // Frame ends fall on whole multiples of the frame length, so at 60 Hz the
  // clock steps 16 or 17 ms a frame.
  int64_t next = (clock_us / frame_us + 1) * frame_us;
  Advance(next - clock_us);
}

void BackendReadKeys(signed char snapshot[256]) {
  std::memcpy(snapshot, keys, 256);
  for (const auto& [id, pad] : pads) AddPadKeys(pad, snapshot);
}
int64_t BackendMs() { return clock_us / 1000; }
void BackendSleepMs(int ms) { Advance(int64_t(ms) * 1000); }
uint64_t BackendSeed() { return kSeed; }
int BackendAudioRate() { return kRate; }
void BackendLockAudio() {}
void BackendUnlockAudio() {}
