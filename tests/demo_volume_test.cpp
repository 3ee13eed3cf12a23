// The player's volumes are only in what is heard: a demo watched at any
// setting plays the same run, frame for frame, to the same picture. The
// whole game, so that the wait plays (the siren, the level jingle), which
// hold the game for their length, are among them.
#include <map>
#include <string>

#include "game_fixture.h"
#include "platform/sound.h"
#include "replay.h"

namespace {
using DemoVolumeTest = GameTest;

TEST_F(DemoVolumeTest, ADemoPlaysTheSameAtEveryVolume) {
  WriteMoneyFile({1, 2, 3, 4});
  const std::string demo = (old_folder_ / "tests" / "replays" / "playthrough.demo").string();
  const std::map<std::string, std::string> own = PlayDemoFile(demo);
  ASSERT_EQ(own.count("error"), 0u) << own.at("error");
  struct Case {
    int music, effects;
  } cases[] = {{0, 0}, {30, 70}};
  for (const Case& c : cases) {
    // Set for the run: start-up keeps them, the run's end lets them go.
    SetMixVolume(kSoundMusic, c.music);
    SetMixVolume(kSoundEffect, c.effects);
    EXPECT_EQ(PlayDemoFile(demo), own) << c.music << " " << c.effects;
  }
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{1, 2, 3, 4}));
}
}  // namespace
