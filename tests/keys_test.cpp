/*
 * Steps Z down and up, calling UpdateKeyState directly without a frame, and checks that key_hold
 * counts consecutive down frames, drops to zero on release, and that KeyPressed, KeyDown and
 * KeyHeld follow that count.
 */
#include "game_fixture.h"
#include "shell/keys.h"

using KeysTest = GameTest;

TEST_F(KeysTest, CountersCountFramesDownAndResetOnRelease) {
  StartGame();
  struct Step {
    bool z_down;
    int count;
  } steps[] = {{true, 1}, {true, 2}, {true, 3}, {false, 0}, {true, 1}, {false, 0}, {false, 0}};
  for (const Step& s : steps) {
    HeadlessSetKeys(s.z_down ? std::vector<int>{kKeyZ} : std::vector<int>{});
    UpdateKeyState(key_hold);
    EXPECT_EQ(key_hold[kKeyZ], s.count);
    EXPECT_EQ(KeyPressed(kKeyZ), s.count == 1);
    EXPECT_EQ(KeyDown(kKeyZ), s.count >= 1);
    EXPECT_EQ(KeyHeld(kKeyZ), s.count > 1);
  }
  // Every other key stayed up all along.
  for (int k = 0; k < 256; ++k) EXPECT_EQ(key_hold[k], 0) << k;
}
