// Every replay in tests/replays/ plays to exactly its expected end state.
// With VERMINA_UPDATE_REPLAYS=1 in the environment the test rewrites the
// expect lines instead (after a deliberate change to pictures or rules).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "replay.h"

namespace fs = std::filesystem;

using ReplayTest = GameTest;

TEST_F(ReplayTest, EveryRecordedRunEndsAsExpected) {
  fs::path dir = old_folder_ / "tests" / "replays";
  ASSERT_TRUE(fs::exists(dir)) << "run from the repository root";
  const bool update = std::getenv("VERMINA_UPDATE_REPLAYS") != nullptr;
  int played = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".replay") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(text.str(), replay, error)) << entry.path() << ": " << error;
    auto state = PlayReplay(replay);
    ++played;
    if (update) {
      replay.expect = state;
      std::ofstream(entry.path()) << FormatReplay(replay);
      continue;
    }
    ASSERT_FALSE(replay.expect.empty()) << entry.path() << " has no expect lines";
    for (const auto& [name, value] : replay.expect)
      EXPECT_EQ(state[name], value) << entry.path().filename() << ": " << name;
  }
  EXPECT_GT(played, 0);
}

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
