// Timedemo: a recorded run played back as fast as the machine allows, with
// the processor time of every frame, per scene, and the worst frame. The
// run is tests/replays/playthrough.replay (title to ending); run from the
// repository root.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless.h"
#include "replay.h"
#include "shell/frame_loop.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {
double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The scene a frame belongs to: the last of the table whose run flag is set.
int SceneOfFrame() {
  const bool runs[8] = {run_title, run_menu, run_shop, run_help, run_status, run_battle, run_clear, run_over};
  int scene = -1;
  for (int s = 0; s < 8; ++s)
    if (runs[s]) scene = s;
  return scene;
}

void BM_Timedemo(benchmark::State& state) {
  std::ifstream in("tests/replays/playthrough.replay");
  if (!in) return state.SkipWithError("run from the repository root (tests/replays/playthrough.replay)");
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  if (!ParseReplay(text.str(), replay, error)) return state.SkipWithError(error.c_str());
  const char* names[8] = {"title", "menu", "shop", "help", "status", "battle", "clear", "over"};
  double total[8] = {}, worst[8] = {};
  long count[8] = {};
  long frames = 0, over_1ms = 0;
  // Played in a scratch folder, so the run's saves never touch the
  // player's own Money.dat.
  const fs::path root = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("vermina-timedemo-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_directory_symlink(root / "gazou", folder / "gazou");
  fs::create_directory_symlink(root / "music", folder / "music");
  fs::current_path(folder);
  for (auto _ : state) {
    std::remove("Money.dat");
    if (replay.money_file)
      std::ofstream("Money.dat", std::ios::binary)
          .write(reinterpret_cast<const char*>(replay.money_file->data()), std::streamsize(replay.money_file->size()));
    HeadlessReset();
    HeadlessSetFrameMicros(replay.frame_us);
    StartUp();
    for (const auto& [n, keys] : replay.runs) {
      HeadlessSetKeys(keys);
      for (int i = 0; i < n; ++i) {
        const int scene = SceneOfFrame();
        const double t0 = ThreadCpuSeconds();
        RunFrame();
        const double dt = ThreadCpuSeconds() - t0;
        if (dt > 1e-3) {
          ++over_1ms;
          if (std::getenv("VERMINA_TIMEDEMO_SLOW"))
            std::fprintf(stderr, "frame %ld (%s): %.0f us\n", frames, scene >= 0 ? names[scene] : "none", dt * 1e6);
        }
        if (scene >= 0) {
          total[scene] += dt;
          worst[scene] = std::max(worst[scene], dt);
          ++count[scene];
        }
        ++frames;
      }
    }
    ShutDown();
  }
  fs::current_path(root);
  fs::remove_all(folder);
  double all = 0, worst_all = 0;
  for (int s = 0; s < 8; ++s) {
    if (!count[s]) continue;
    all += total[s];
    worst_all = std::max(worst_all, worst[s]);
    state.counters[std::string(names[s]) + "_us"] = total[s] / double(count[s]) * 1e6;
    state.counters[std::string(names[s]) + "_worst_us"] = worst[s] * 1e6;
  }
  state.counters["frames"] = double(frames);
  state.counters["frames_over_1ms"] = double(over_1ms);
  state.counters["fps"] = all > 0 ? double(frames) / all : 0;
  state.counters["worst_frame_us"] = worst_all * 1e6;
}
BENCHMARK(BM_Timedemo)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();
}  // namespace
