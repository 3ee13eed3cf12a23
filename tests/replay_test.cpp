// Every replay in tests/replays/ plays to exactly its expected end state,
// each as a test of its own, and so does the demo recorded as it plays. With VERMINA_UPDATE_REPLAYS=1 in the
// environment the expect lines are rewritten instead (after a deliberate
// change to pictures or rules).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "replay.h"

namespace fs = std::filesystem;

namespace {
// Replays are found relative to the repository root, where the tests run.
std::vector<std::string> ReplayNames(const char* extension = ".replay") {
  std::vector<std::string> names;
  if (fs::exists("tests/replays"))
    for (const auto& entry : fs::directory_iterator("tests/replays"))
      if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplayTest : public GameTest, public ::testing::WithParamInterface<std::string> {};
class KeptDemoTest : public ReplayTest {};
}  // namespace

TEST_P(ReplayTest, EndsAsRecorded) {
  const fs::path file = old_folder_ / "tests" / "replays" / (GetParam() + ".replay");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  ASSERT_TRUE(ParseReplay(text.str(), replay, error)) << file << ": " << error;
  // Recorded as a demo as it plays: the recording changes nothing.
  auto state = RecordReplayAsDemo(replay, "run.demo");
  if (std::getenv("VERMINA_UPDATE_REPLAYS")) {
    replay.expect = state;
    std::ofstream(file) << FormatReplay(replay);
    return;
  }
  ASSERT_FALSE(replay.expect.empty()) << file << " has no expect lines";
  for (const auto& [name, value] : replay.expect) EXPECT_EQ(state[name], value) << name;

  // The demo alone plays the same run to the same end, and watching it
  // writes no money file even where the run saved.
  std::remove("Money.dat");
  const auto played = PlayDemoFile("run.demo");
  ASSERT_EQ(played.count("error"), 0u) << played.at("error");
  for (const auto& [name, value] : replay.expect) {
    if (name != "money_file") {
      EXPECT_EQ(played.at(name), value) << "played from the demo: " << name;
    }
  }
  EXPECT_EQ(played.at("money_file"), "none");
}

// A demo kept beside its replay (the one the other platforms play, made by
// demo_tool convert) still plays to the replay's end: a change in what the
// game reads from the clock calls for it to be made again.
TEST_P(KeptDemoTest, EndsAsItsReplay) {
  const fs::path base = old_folder_ / "tests" / "replays" / GetParam();
  std::ifstream in(base.string() + ".replay");
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  ASSERT_TRUE(ParseReplay(text.str(), replay, error)) << error;
  const auto played = PlayDemoFile(base.string() + ".demo");
  ASSERT_EQ(played.count("error"), 0u) << played.at("error");
  for (const auto& [name, value] : replay.expect) {
    if (name != "money_file") {
      EXPECT_EQ(played.at(name), value) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayTest, ::testing::ValuesIn(ReplayNames()),
                         [](const auto& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Recorded, KeptDemoTest, ::testing::ValuesIn(ReplayNames(".demo")),
                         [](const auto& info) { return info.param; });

TEST(ReplayFormat, RecordedFramesRoundTrip) {
  Replay r;
  r.frame_us = 20000;
  r.money_file = std::vector<unsigned char>{0xE8, 0x03, 0x00, 0x00};
  for (auto keys : {std::vector<int>{}, {}, {kKeyZ}, {kKeyZ}, {kKeyUp, kKeyRight}, {}}) AddFrame(r, keys);
  r.expect["money"] = "1000";
  Replay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(FormatReplay(r), back, error)) << error;
  EXPECT_EQ(back.frame_us, 20000);
  EXPECT_EQ(back.money_file, r.money_file);
  EXPECT_EQ(back.runs, r.runs);
  EXPECT_EQ(back.runs.size(), 4u);
  EXPECT_EQ(back.expect, r.expect);
  EXPECT_FALSE(ParseReplay("3 Q\n", back, error));
}
