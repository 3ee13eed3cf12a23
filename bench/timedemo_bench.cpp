// Timedemo: a recorded run played back as fast as the machine allows, with
// the processor time of every frame, per scene, and the worst frame. The
// run is tests/replays/playthrough.replay (title to ending); run from the
// repository root.
//
// The replay is played kRuns times, each in a child process of its own
// (as fresh as a start of the game: nothing touched, nothing cached) from
// the recorded Money.dat, and every frame is judged by its least processor
// time over the runs: a frame slowed by the machine (another guest's load,
// an interrupt charged to our thread) is slow in one run only, while a cost
// of the game's own, a first start's included, shows in every run. The
// per-scene means, the worst frames and the count of frames over 1 ms are
// all taken from those least times; VERMINA_TIMEDEMO_SLOW=1 lists each frame
// over 1 ms with its time in every run.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/controls.h"
#include "thread_cpu.h"
#include "replay.h"
#include "shell/frame_loop.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {
// The scene a frame belongs to: the last of the table whose run flag is set.
int SceneOfFrame() {
  const bool runs[8] = {run_title, run_menu, run_shop, run_help, run_status, run_battle, run_clear, run_over};
  int scene = -1;
  for (int s = 0; s < 8; ++s)
    if (runs[s]) scene = s;
  return scene;
}

constexpr int kRuns = 3;
constexpr double kBudget = 1e-3;  // seconds a frame may take

// What a run hands back: each frame's scene and processor time, in memory
// shared with the child that plays it.
struct FrameRecord {
  int scene;
  double seconds;
};

// Plays the replay once from a fresh start and fills in one record a frame.
void PlayOnce(const Replay& replay, FrameRecord* records) {
  std::remove("Money.dat");
  if (replay.money_file)
    std::ofstream("Money.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(replay.money_file->data()), std::streamsize(replay.money_file->size()));
  HeadlessReset();
  HeadlessSetFrameMicros(replay.frame_us);
  StartUp();
  size_t frame = 0;
  for (const auto& [n, keys] : replay.runs) {
    HeadlessSetKeys(keys);
    for (int i = 0; i < n; ++i) {
      const int scene = SceneOfFrame();
      const double t0 = ThreadCpuSeconds();
      RunFrame();
      records[frame++] = {scene, ThreadCpuSeconds() - t0};
    }
  }
  ShutDown();
}

// The run in a child process, so that it starts with nothing in memory, as
// the game does. False if the child did not finish.
bool PlayInChild(const Replay& replay, FrameRecord* records) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    PlayOnce(replay, records);
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
  size_t frames = 0;
  for (const auto& run : replay.runs) frames += size_t(run.first);
  // Written by the children; touched here first, so their first writes
  // cost them nothing inside a frame.
  const size_t bytes = sizeof(FrameRecord) * frames * kRuns;
  void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return state.SkipWithError("no memory for the frame records");
  std::memset(shared, 0, bytes);
  FrameRecord* records = static_cast<FrameRecord*>(shared);
  auto record = [&](int run, size_t f) -> FrameRecord& { return records[frames * size_t(run) + f]; };
  // Played in a scratch folder, so the run's saves never touch the
  // player's own Money.dat.
  const fs::path root = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("vermina-timedemo-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_directory_symlink(root / "gazou", folder / "gazou");
  fs::create_directory_symlink(root / "music", folder / "music");
  fs::current_path(folder);
  bool played = true;
  for (auto _ : state)
    for (int run = 0; run < kRuns; ++run) played = PlayInChild(replay, &record(run, 0)) && played;
  fs::current_path(root);
  fs::remove_all(folder);
  // The replay is exact: every run goes through the same scenes.
  for (size_t f = 0; played && f < frames; ++f)
    for (int run = 1; run < kRuns; ++run)
      if (record(run, f).scene != record(0, f).scene) played = false;
  if (!played) {
    munmap(shared, bytes);
    return state.SkipWithError("a run of the replay failed or went another way");
  }
  double total[8] = {}, worst[8] = {};
  long count[8] = {};
  long over_budget = 0;
  double all = 0, worst_all = 0;
  const bool list_slow = std::getenv("VERMINA_TIMEDEMO_SLOW") != nullptr;
  for (size_t f = 0; f < frames; ++f) {
    double least = record(0, f).seconds;
    for (int run = 1; run < kRuns; ++run) least = std::min(least, record(run, f).seconds);
    const int scene = record(0, f).scene;
    if (least > kBudget) {
      ++over_budget;
      if (list_slow) {
        std::fprintf(stderr, "frame %zu (%s): %.0f us (runs:", f, scene >= 0 ? names[scene] : "none", least * 1e6);
        for (int run = 0; run < kRuns; ++run) std::fprintf(stderr, " %.0f", record(run, f).seconds * 1e6);
        std::fprintf(stderr, ")\n");
      }
    }
    all += least;
    worst_all = std::max(worst_all, least);
    if (scene >= 0) {
      total[scene] += least;
      worst[scene] = std::max(worst[scene], least);
      ++count[scene];
    }
  }
  munmap(shared, bytes);
  for (int s = 0; s < 8; ++s) {
    if (!count[s]) continue;
    state.counters[std::string(names[s]) + "_us"] = total[s] / double(count[s]) * 1e6;
    state.counters[std::string(names[s]) + "_worst_us"] = worst[s] * 1e6;
  }
  state.counters["runs"] = kRuns;
  state.counters["frames"] = double(frames);
  state.counters["frames_over_1ms"] = double(over_budget);
  state.counters["fps"] = all > 0 ? double(frames) / all : 0;
  state.counters["worst_frame_us"] = worst_all * 1e6;
}
// The time shown is the wall time of all the runs; the figures are the counters.
BENCHMARK(BM_Timedemo)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
