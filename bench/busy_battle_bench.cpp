// The busy battle of the browser's figures (bench/web/figures.js) played
// natively: the same keys at the same moments, counted in frames at 60 Hz
// (the page's presses are timed in milliseconds), then 600 frames of
// walking and swinging among the slimes, each timed in processor time the
// way the page times its frames: the frame's logic, drawing, presenting and
// the sound mixed for it. Presenting here is the copy the window gets plus
// a conversion of the whole frame to the canvas's byte order (on every
// frame sent; the page itself converts only the boxes the drawing changed,
// so this stands in for the window's own upload, which is not in it: about
// 0.3-0.4 ms under Xvfb for a whole frame), where the page's figure holds
// the browser's copy onto its canvas.
// Run from the repository root.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/controls.h"
#include "thread_cpu.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {
int Frames(int ms) { return ms * 60 / 1000; }

std::vector<uint32_t> canvas(800 * 600);
int64_t uploads_seen = 0;
std::vector<double> timed;
bool timing = false;

// One frame of the game, with the page's conversion when a frame was sent.
void Frame() {
  const double t0 = ThreadCpuSeconds();
  RunFrame();
  if (HeadlessUploadCount() != uploads_seen) {
    uploads_seen = HeadlessUploadCount();
    const uint32_t* p = HeadlessPresented();
    for (size_t i = 0; i < canvas.size(); ++i)
      canvas[i] = 0xFF000000u | (p[i] & 0xFF00u) | ((p[i] >> 16) & 0xFFu) | ((p[i] & 0xFFu) << 16);
    benchmark::DoNotOptimize(canvas.data());
  }
  if (timing) timed.push_back(ThreadCpuSeconds() - t0);
}

void Hold(const std::vector<int>& keys, int ms) {
  HeadlessSetKeys(keys);
  for (int i = Frames(ms); i > 0; --i) Frame();
}

void Tap(int key, int gap_ms, const std::vector<int>& also = {}) {
  std::vector<int> down = also;
  down.push_back(key);
  Hold(down, gap_ms);
  Hold(also, gap_ms);
}

void BM_BusyBattle(benchmark::State& state) {
  // In a scratch folder, so the run's saves never touch the player's own.
  const fs::path root = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("vermina-busy-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_directory_symlink(root / "gazou", folder / "gazou");
  fs::create_directory_symlink(root / "music", folder / "music");
  fs::current_path(folder);
  std::vector<double> all;
  for (auto _ : state) {
    HeadlessReset();
    HeadlessSetFrameMicros(16667);
    if (StartUp() != 0) {
      state.SkipWithError("platform did not start");
      break;
    }
    timing = false;
    timed.clear();
    Hold({}, 1500);
    Tap(kKeyZ, 80);
    Hold({}, 500);
    for (int i = 0; i < 60; ++i) Tap(kKeyZ, 120);
    timing = true;
    for (int i = 0; i < 16 && timed.size() < 600; ++i) {
      const std::vector<int> walk = {i % 2 ? kKeyLeft : kKeyRight};
      for (int t = 0; t < 3; ++t) Tap(kKeyZ, 120, walk);
    }
    timing = false;
    timed.resize(std::min<size_t>(timed.size(), 600));
    all.insert(all.end(), timed.begin(), timed.end());
    state.counters["battle"] = run_battle ? 1 : 0;
    ShutDown();
  }
  fs::current_path(root);
  fs::remove_all(folder);
  if (all.empty()) return;
  double sum = 0;
  for (double s : all) sum += s;
  std::sort(all.begin(), all.end());
  state.counters["frames"] = double(all.size());
  state.counters["mean_us"] = sum / double(all.size()) * 1e6;
  state.counters["median_us"] = all[all.size() / 2] * 1e6;
}
BENCHMARK(BM_BusyBattle)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
