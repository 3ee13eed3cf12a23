// The cost of showing the 800 x 600 picture full screen: the whole-multiple
// nearest-neighbour scale with its black bars, written into an output the
// size of the screen (what the window's surface gets each frame), beside
// the plain 800 x 600 copy. Compare with BM_HeavyFrame:
//   build/bench/game_bench --benchmark_filter='HeavyFrame/|Scaled'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/draw/scale.h"

namespace {
void BM_ScaledPresent(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::vector<uint32_t> picture(800 * 600);
  std::mt19937 random(5);
  for (uint32_t& p : picture) p = random() & 0xFFFFFF;
  std::vector<uint32_t> screen(size_t(w) * size_t(h));
  for (auto _ : state) {
    ScalePicture(picture.data(), screen.data(), w, h, w, state.range(2) != 0);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  const PictureFit fit = FitPicture(w, h);
  state.counters["scale"] = double(fit.w) / 800;
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
// Third argument: 1 = bars written too (a new surface), 0 = the picture only
// (every other frame).
BENCHMARK(BM_ScaledPresent)
    ->Args({800, 600, 0})->Args({1920, 1080, 1})->Args({1920, 1080, 0})->Args({1920, 1200, 0})
    ->Args({3840, 2160, 1})->Args({3840, 2160, 0})
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}  // namespace
