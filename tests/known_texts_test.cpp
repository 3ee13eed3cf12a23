// Start-up rasterises every glyph the game draws: no frame of the recorded
// runs, the whole play-through included, makes a glyph of its own.
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "platform/core/text/text_internal.h"
#include "replay.h"

TEST_F(GameTest, EveryGlyphOfTheRecordedRunsIsMadeDuringStartUp) {
  const int before_start = GlyphsMade();
  StartGame();
  const int at_start_up = GlyphsMade() - before_start;
  ShutDown();
  started_ = false;
  for (const char* name : {"playthrough", "pause_shop", "game_over", "battle_opening", "prologue"}) {
    std::ifstream in(old_folder_ / "tests" / "replays" / (std::string(name) + ".replay"));
    std::stringstream text;
    text << in.rdbuf();
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(text.str(), replay, error)) << name << ": " << error;
    const int before = GlyphsMade();
    PlayReplay(replay);
    EXPECT_EQ(GlyphsMade() - before, at_start_up) << name << " drew a character start-up did not prepare";
  }
}
