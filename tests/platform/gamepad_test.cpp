// A gamepad played on the headless backend: a virtual controller plugged
// in, pressed and pulled out between frames, read through the same
// mapping the SDL backend uses.
#include "game_fixture.h"
#include "platform/core/input/gamepad.h"
#include "shell/keys.h"

namespace {
PadState Holding(PadButton b) {
  PadState s;
  s.button[b] = true;
  return s;
}
PadState Stick(int x, int y) {
  PadState s;
  s.stick_x = x;
  s.stick_y = y;
  return s;
}

// Counters after one snapshot with only this pad state.
std::vector<int> KeysDownWith(const PadState& state) {
  HeadlessPlugPad(1);
  HeadlessSetPad(1, state);
  for (int& k : key_hold) k = 0;
  UpdateKeyState(key_hold);
  HeadlessUnplugPad(1);
  std::vector<int> down;
  for (int k = 0; k < 256; ++k)
    if (key_hold[k]) down.push_back(k);
  return down;
}
}  // namespace

using GamepadTest = GameTest;

TEST_F(GamepadTest, EachButtonAndDirectionActsAsItsKey) {
  StartGame();
  struct Case {
    const char* what;
    PadState state;
    std::vector<int> keys;
  } cases[] = {
      {"south (A)", Holding(kPadSouth), {kKeyZ}},
      {"east (B)", Holding(kPadEast), {kKeyX}},
      {"west (X)", Holding(kPadWest), {kKeyC}},
      {"north (Y)", Holding(kPadNorth), {kKeyC}},
      {"Start", Holding(kPadStart), {kKeyP}},
      {"D-pad up", Holding(kPadUp), {kKeyUp}},
      {"D-pad down", Holding(kPadDown), {kKeyDown}},
      {"D-pad left", Holding(kPadLeft), {kKeyLeft}},
      {"D-pad right", Holding(kPadRight), {kKeyRight}},
      {"stick at rest", Stick(0, 0), {}},
      {"stick just short of half-way", Stick(-kStickThreshold + 1, kStickThreshold - 1), {}},
      {"stick half-way left", Stick(-kStickThreshold, 0), {kKeyLeft}},
      {"stick full right", Stick(32767, 0), {kKeyRight}},
      {"stick full up", Stick(0, -32768), {kKeyUp}},
      {"stick full down", Stick(0, 32767), {kKeyDown}},
      {"stick down-left", Stick(-32768, 32767), {kKeyDown, kKeyLeft}},
  };
  for (const Case& c : cases) {
    std::vector<int> want = c.keys;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(KeysDownWith(c.state), want) << c.what;
  }
}

TEST_F(GamepadTest, ButtonCountsAsItsKeyAndTogetherOnce) {
  StartGame();
  HeadlessPlugPad(7);
  struct Step {
    bool key_z, button_a;
    int count;
  } steps[] = {
      {false, true, 1}, {false, true, 2},                  // the button alone counts frames
      {true, true, 3},  {true, false, 4}, {false, true, 5},  // handed between key and button
      {false, false, 0}, {true, true, 1}, {false, false, 0},
  };
  for (const Step& s : steps) {
    HeadlessSetKeys(s.key_z ? std::vector<int>{kKeyZ} : std::vector<int>{});
    HeadlessSetPad(7, s.button_a ? Holding(kPadSouth) : PadState{});
    UpdateKeyState(key_hold);
    EXPECT_EQ(key_hold[kKeyZ], s.count);
  }
}

TEST_F(GamepadTest, PluggedInAndPulledOutWhileTheGameRuns) {
  StartGame();
  Frame();
  // Nothing plugged in: setting a state for an absent pad does nothing.
  HeadlessSetPad(3, Holding(kPadSouth));
  UpdateKeyState(key_hold);
  EXPECT_EQ(key_hold[kKeyZ], 0);

  HeadlessPlugPad(3);
  HeadlessSetPad(3, Holding(kPadEast));
  UpdateKeyState(key_hold);
  UpdateKeyState(key_hold);
  EXPECT_EQ(key_hold[kKeyX], 2);
  // A second pad holding the same button still counts once.
  HeadlessPlugPad(4);
  HeadlessSetPad(4, Holding(kPadEast));
  UpdateKeyState(key_hold);
  EXPECT_EQ(key_hold[kKeyX], 3);
  // Pulled out with the button held: the key goes up with it.
  HeadlessUnplugPad(3);
  HeadlessUnplugPad(4);
  UpdateKeyState(key_hold);
  EXPECT_EQ(key_hold[kKeyX], 0);
  // Back in, holding it: a fresh press.
  HeadlessPlugPad(3);
  HeadlessSetPad(3, Holding(kPadEast));
  UpdateKeyState(key_hold);
  EXPECT_EQ(key_hold[kKeyX], 1);
}

TEST_F(GamepadTest, ThePadAloneWalksTitleMenuAndShop) {
  StartGame();
  Frames(2);
  HeadlessPlugPad(1);
  auto press = [&](PadButton b) {
    HeadlessSetPad(1, Holding(b));
    Frame();
    HeadlessSetPad(1, PadState{});
    Frame();
  };
  press(kPadSouth);
  ASSERT_TRUE(menu_on);
  ASSERT_EQ(menu_cursor, 0);
  press(kPadDown);
  EXPECT_EQ(menu_cursor, 1);
  // The stick moves the cursor too.
  HeadlessSetPad(1, Stick(0, -32768));
  Frame();
  HeadlessSetPad(1, PadState{});
  Frame();
  EXPECT_EQ(menu_cursor, 0);
  press(kPadDown);
  press(kPadSouth);
  ASSERT_TRUE(shop_on);
  press(kPadEast);
  EXPECT_TRUE(menu_on);
  EXPECT_FALSE(shop_on);
  HeadlessUnplugPad(1);
}
