// Demos for the tests that compare platforms, made and played against the
// headless backend:
//   demo_tool convert RUN.replay OUT.demo   the replay recorded as a demo
//   demo_tool play RUN.demo                 its end state, one line:
//     frames N money M level L lives K screen HASH
// Run from a folder that holds gazou/ and music/; the run itself plays in a
// scratch folder, so no Money.dat is touched.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay.h"

namespace fs = std::filesystem;

namespace {
int Usage() {
  std::fputs("usage: demo_tool convert RUN.replay OUT.demo | demo_tool play RUN.demo\n", stderr);
  return 2;
}

fs::path EnterScratchFolder() {
  const fs::path root = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("vermina-demo-tool-" +
                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::remove_all(folder);
  fs::create_directories(folder);
#ifdef _WIN32
  // Links need rights a player's account lacks: copies instead.
  fs::copy(root / "gazou", folder / "gazou", fs::copy_options::recursive);
  fs::copy(root / "music", folder / "music", fs::copy_options::recursive);
#else
  fs::create_directory_symlink(root / "gazou", folder / "gazou");
  fs::create_directory_symlink(root / "music", folder / "music");
#endif
  fs::current_path(folder);
  return folder;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string what = argv[1];
  const fs::path in = fs::absolute(argv[2]);
  std::map<std::string, std::string> state;
  if (what == "convert" && argc == 4) {
    const fs::path out = fs::absolute(argv[3]);
    std::ifstream file(in);
    std::stringstream text;
    text << file.rdbuf();
    Replay replay;
    std::string error;
    if (!file || !ParseReplay(text.str(), replay, error)) {
      std::fprintf(stderr, "demo_tool: %s: %s\n", in.string().c_str(), error.empty() ? "cannot read" : error.c_str());
      return 1;
    }
    const fs::path folder = EnterScratchFolder();
    state = RecordReplayAsDemo(replay, out.string());
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
  } else if (what == "play" && argc == 3) {
    const fs::path folder = EnterScratchFolder();
    state = PlayDemoFile(in.string());
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
  } else {
    return Usage();
  }
  if (state.count("error")) {
    std::fprintf(stderr, "demo_tool: %s\n", state["error"].c_str());
    return 1;
  }
  std::printf("frames %s money %s level %s lives %s screen %s\n", state["frames"].c_str(), state["money"].c_str(),
              state["level"].c_str(), state["life_left"].c_str(), state["screen"].c_str());
  return 0;
}
