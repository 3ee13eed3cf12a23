// The title screen as a player sees it. The pictures and sounds are swapped
// for probes of known colours and lengths, so the tests see exactly what is
// drawn and played whatever the real assets look like.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/assets.h"
#include "shell/scenes.h"

// --- Probe assets, shared with the menu tests. ---

// A picture of one colour, or two: left half and right half, so that a
// mirrored draw shows.
int ProbeImage(int width, int height, uint32_t left, uint32_t right) {
  static int made = 0;
  const std::string path = "probe" + std::to_string(made++) + ".png";
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = x < width / 2 ? left : right;
      rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return -1;
  return LoadSprite(path.c_str(), 0);
}

// A sound of about one second: a 40 ms tone, then silence (mono MP3 at 8
// kHz, 72 ms a frame). Played in a loop it clicks once a second, so a
// second loop started over it doubles what is heard.
int ProbeClip() {
  static int made = 0;
  static const char* const kToneFrames[] = {
      "ffe318c4000ab8030259410002964845ffffc007c1f0f83e0e020083b1383f94cb820edd07f8801094f0ff"
      "023b407f811da03fca3bbfa3decb2a6c6c57b74faee3bab4b5a9ae58a4",
      "ffe318c4101080cec40198c801a1e65aec352976470f2f86dea402d5ab7a54262b4d8cd6a6a62cebed14a4"
      "ab6f2bb721450584541c22097fe7fe3f6ffd59faa591226b6d0a1d8a14",
      "ffe318c4090ca0ba0401c90801286348914691110a9158a432d8541114b2b110a899204834d8540089520b"
      "1281051c0af0515c3bc2bf1a4c414d45332e313030aaaaaaaaaaaaaaaa",
  };
  std::string hex;
  for (const char* f : kToneFrames) hex += f;
  const std::string silent = "ffe318c4000000034800000000" + std::string(118, 'a');
  for (int i = 0; i < 11; ++i) hex += silent;
  std::vector<char> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  const std::string path = "probe" + std::to_string(made++) + ".mp3";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return LoadClip(path.c_str(), 3, -1);
}

// Pixels of the title's pieces in the probe colours.
constexpr uint32_t kSlimeCell[3] = {0x00FF00, 0x00C000, 0x008000};  // cells 30, 31, 32
constexpr uint32_t kHeroLeft = 0xFF0000, kHeroRight = 0x800000;
constexpr uint32_t kSword = 0x0000FF;
constexpr uint32_t kEffect = 0xFF00FF;
uint32_t BubbleColour(int cell) { return 0xFFFF00 - uint32_t(cell); }

// Black field, probe pieces, probe sounds for the title, menu and keys.
void UseProbeAssets() {
  image_grass = image_forest = -1;
  for (int i = 0; i < 3; ++i) slime_cells[30 + i] = ProbeImage(32, 32, kSlimeCell[i], kSlimeCell[i]);
  for (int& cell : hero_cells) cell = ProbeImage(32, 32, kHeroLeft, kHeroRight);
  image_sword = ProbeImage(44, 44, kSword, kSword);
  for (int& cell : effect_cells) cell = ProbeImage(120, 120, kEffect, kEffect);
  for (int cell : {1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24})
    bubble_cells[cell] = ProbeImage(32, 32, BubbleColour(cell), BubbleColour(cell));
  for (int* clip : {&sound_title, &sound_decide, &sound_menu, &sound_cursor, &sound_save}) {
    StopClip(*clip);  // the real one, if start-up had it playing
    *clip = ProbeClip();
  }
}

namespace {
using TitleTest = GameTest;

// What one title frame left behind.
struct Seen {
  int ms;  // clock at the start of the frame
  double x, y;
  bool swinging;
  int swing_frame, effect_frame;
  bool lone[3];  // lone slimes at (600, 450), (450, 250), (300, 350)
  int bubble;    // cell of the bubble over the hero, -1 for none
  bool effect_drawn;
  bool hero_mirrored;
};

bool IsSlime(uint32_t p) { return p == kSlimeCell[0] || p == kSlimeCell[1] || p == kSlimeCell[2]; }

class TitleProbeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    UseProbeAssets();
    PlayClip(sound_title, kPlayLoop, 1);  // as start-up does with the real one
    Frame();                              // the empty first frame
  }

  Seen TitleFrame(std::initializer_list<int> keys = {}) {
    Seen s{};
    s.ms = int(HeadlessElapsedMs());
    Frame(keys);
    s.x = hero_x;
    s.y = hero_y;
    s.swinging = swinging;
    s.swing_frame = swing_frame;
    s.effect_frame = effect_frame;
    s.lone[0] = IsSlime(Shown(605, 455));
    s.lone[1] = IsSlime(Shown(455, 255));
    s.lone[2] = IsSlime(Shown(305, 355));
    s.bubble = -1;
    const int bx = int(hero_x) + 16, by = int(hero_y) - 10;
    if (bx >= 0 && bx < 800 && by >= 0 && by < 600) {
      for (int cell = 0; cell <= 24; ++cell)
        if (Shown(bx, by) == BubbleColour(cell)) s.bubble = cell;
      s.hero_mirrored = Shown(int(hero_x) + 2, int(hero_y) + 24) == kHeroRight;
    }
    // The slash covers the 20 x 50 pixels left of where the hero stands.
    const int ex = int(hero_x) - 10, ey = int(hero_y) + 25;
    s.effect_drawn = ex >= 0 && ex < 800 && ey < 600 && Shown(ex, ey) == kEffect;
    return s;
  }

  // Only black and the white of the four texts, each where it belongs.
  void ExpectOnlyTexts() {
    std::vector<uint32_t> shown(HeadlessPresented(), HeadlessPresented() + 800 * 600);
    ClearBackBuffer();
    SetTextSize(60);
    DrawLabel(110, 90, "ヴェルミナ", colour_white, 0);
    DrawLabel(330, 170, "サーガ", colour_white, 0);
    SetTextSize(20);
    DrawLabel(310, 290, "Zキーでメニューへ", colour_white, 0);
    DrawLabel(260, 390, "×ボタンクリックでゲーム終了", colour_white, 0);
    int differ = 0;
    for (int i = 0; i < 800 * 600; ++i) differ += shown[size_t(i)] != HeadlessBackBuffer()[i];
    EXPECT_EQ(differ, 0);
  }
};

// Frames are numbered from the first title frame (the program's second).
TEST_F(TitleProbeTest, PrologueRunsItsStagesFrameByFrame) {
  std::vector<Seen> seen(1);  // seen[n] is title frame n
  for (int n = 1; n <= 1600; ++n) seen.push_back(TitleFrame());
  auto xy = [&](int n) { return std::pair(seen[n].x, seen[n].y); };

  // The three strikes: walk 1 reaches (640, 440) in frame 210, walk 2
  // (490, 240) in 409, walk 3 (340, 340) in 557. Each strike steps the hero
  // one pixel on, and walks 2 and 3 take their first step in the same frame.
  std::vector<int> strikes;
  for (int n = 1; n < int(seen.size()); ++n)
    if (seen[n].swinging && !seen[n - 1].swinging) strikes.push_back(n);
  EXPECT_EQ(strikes, (std::vector<int>{210, 409, 557}));
  EXPECT_EQ(xy(1), std::pair(849.0, 315.0));
  EXPECT_EQ(xy(209), std::pair(641.0, 440.0));
  EXPECT_EQ(xy(210), std::pair(638.0, 439.0));
  EXPECT_EQ(xy(408), std::pair(490.0, 241.0));
  EXPECT_EQ(xy(409), std::pair(488.0, 241.0));
  EXPECT_EQ(xy(556), std::pair(341.0, 340.0));
  EXPECT_EQ(xy(557), std::pair(339.0, 340.0));

  // A struck slime is still drawn in the strike frame, gone from the next.
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(seen[strikes[size_t(k)]].lone[k]) << k;
    EXPECT_FALSE(seen[strikes[size_t(k)] + 1].lone[k]) << k;
    EXPECT_TRUE(seen[1].lone[k]) << k;
  }
  // The swing steps 1..4 and the slash cells 1..7 one a frame from the strike.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(seen[210 + i].effect_frame, i + 1);
    EXPECT_TRUE(seen[210 + i].effect_drawn);
    if (i < 4) {
      EXPECT_EQ(seen[210 + i].swing_frame, i + 1);
    }
  }
  EXPECT_EQ(seen[214].swing_frame, 0);
  EXPECT_FALSE(seen[214].swinging);
  EXPECT_EQ(seen[217].effect_frame, 0);
  EXPECT_FALSE(seen[217].effect_drawn);

  // Runs of what follows walk 3: (first frame, last frame, bubble cell).
  struct Run {
    int first, last, bubble;
  };
  auto runs_from = [&](int from, int to) {
    std::vector<Run> runs;
    for (int n = from; n <= to; ++n) {
      if (runs.empty() || runs.back().bubble != seen[n].bubble)
        runs.push_back({n, n, seen[n].bubble});
      else
        runs.back().last = n;
    }
    return runs;
  };

  // First bubble: cells 16..23, each for more than 300 ms, shown from the
  // strike frame on; then 24 for a single frame. The hero stands meanwhile.
  std::vector<Run> first = runs_from(557, 800);
  ASSERT_GE(first.size(), 10u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(first[size_t(i)].bubble, 16 + i);
  for (int i = 0; i < 8; ++i)
    EXPECT_GT(seen[first[size_t(i) + 1].first].ms - seen[first[size_t(i)].first].ms, 300) << i;
  const int bubble1_end = first[8].last;
  EXPECT_EQ(first[8].first, bubble1_end);
  EXPECT_EQ(seen[bubble1_end].x, 339);

  // Walk 4 starts in the next frame and takes 189 frames down to x 149.
  EXPECT_EQ(seen[bubble1_end + 1].x, 338);
  EXPECT_EQ(seen[bubble1_end + 188].x, 151);
  const int walk4_end = bubble1_end + 189;
  EXPECT_EQ(seen[walk4_end].x, 149);

  // Second bubble: nothing for more than half a second, then cells 1..7,
  // more than 100 ms each, then 8 for a frame.
  std::vector<Run> second = runs_from(walk4_end, walk4_end + 200);
  ASSERT_GE(second.size(), 10u);
  EXPECT_EQ(second[0].bubble, -1);
  EXPECT_GT(seen[second[1].first].ms - seen[walk4_end].ms, 500);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(second[size_t(i)].bubble, i);
  for (int i = 1; i < 8; ++i)
    EXPECT_GT(seen[second[size_t(i) + 1].first].ms - seen[second[size_t(i)].first].ms, 100) << i;
  const int bubble2_end = second[8].last;
  EXPECT_EQ(second[8].first, bubble2_end);
  EXPECT_EQ(seen[bubble2_end].x, 149);

  // The exit: 239 frames of 4 pixels to the right, the hero mirrored, and
  // then nothing moves again.
  for (int i = 1; i <= 239; ++i) ASSERT_EQ(seen[bubble2_end + i].x, 149 + 4 * i) << i;
  EXPECT_TRUE(seen[bubble2_end + 1].hero_mirrored);
  EXPECT_FALSE(seen[bubble2_end].hero_mirrored);
  const int exit_end = bubble2_end + 239;
  ASSERT_LT(exit_end, 1600);
  for (int n = exit_end; n <= 1600; ++n) ASSERT_EQ(seen[n].x, 1105) << n;
}

TEST_F(TitleProbeTest, TroopWalksOffAndLeavesOnlyTheTexts) {
  // At the start two pixels of each slime at x -30 peep in at the left edge.
  TitleFrame();
  for (int y : {300, 350, 400}) {
    EXPECT_TRUE(IsSlime(Shown(1, y + 5))) << y;
    EXPECT_FALSE(IsSlime(Shown(2, y + 5))) << y;
  }
  int frame = 0;
  while (hero_x != 149) {  // up to walk 4's end
    TitleFrame();
    ASSERT_LT(++frame, 1200);
  }
  frame = 0;
  while (hero_x == 149) {
    TitleFrame();
    ASSERT_LT(++frame, 200);
  }
  // The last slime of the troop (from x -55, y 425) after 99 exit steps:
  // the troop is drawn before the frame's step.
  for (int i = 1; i < 100; ++i) TitleFrame();
  EXPECT_TRUE(IsSlime(Shown(341, 450)));
  EXPECT_FALSE(IsSlime(Shown(340, 450)));
  // It reaches x 901 after 239 steps, where the exit stops.
  for (int i = 100; i < 239; ++i) TitleFrame();
  EXPECT_EQ(hero_x, 1105);
  TitleFrame();
  EXPECT_EQ(hero_x, 1105);
  ExpectOnlyTexts();
}

TEST_F(TitleProbeTest, ZInTheFirstTitleFrameGoesToTheMenuAndStopsThePrologue) {
  TitleFrame({kKeyZ});
  EXPECT_FALSE(title_on);
  EXPECT_TRUE(menu_on);
  EXPECT_EQ(IsClipPlaying(sound_title), 0);
  EXPECT_EQ(IsClipPlaying(sound_decide), 1);
  EXPECT_EQ(IsClipPlaying(sound_menu), 1);
  // Z kept down: the menu shows and chooses nothing; the title stays frozen.
  for (int i = 0; i < 60; ++i) Frame({kKeyZ});
  EXPECT_TRUE(menu_on);
  EXPECT_FALSE(battle_on);
  EXPECT_FALSE(run_title);
  EXPECT_EQ(hero_x, 849);
  EXPECT_EQ(hero_y, 315);
}

TEST_F(TitleProbeTest, BackToTheTitleReplaysThePrologueFromTheStart) {
  for (int i = 0; i < 600; ++i) TitleFrame();  // all three lone slimes struck
  TitleFrame({kKeyZ});
  Frame();
  Tap(kKeyUp);  // "タイトルへ戻る"
  EXPECT_EQ(menu_cursor, 4);
  Frame({kKeyZ});
  EXPECT_TRUE(title_on);
  EXPECT_FALSE(menu_on);
  EXPECT_EQ(IsClipPlaying(sound_menu), 0);
  EXPECT_EQ(IsClipPlaying(sound_title), 1);

  // The next frame is the first of the new visit; Z still down from the
  // menu does not leave it.
  Seen first = TitleFrame({kKeyZ});
  EXPECT_TRUE(title_on);
  EXPECT_EQ(first.x, 849);
  EXPECT_EQ(first.y, 315);
  EXPECT_TRUE(first.lone[0] && first.lone[1] && first.lone[2]);
  EXPECT_TRUE(IsSlime(Shown(1, 305)));  // the troop is back at the left edge
  EXPECT_FALSE(first.hero_mirrored);
  int strike = 1;
  while (!swinging) {
    TitleFrame();
    ASSERT_LT(++strike, 300);
  }
  EXPECT_EQ(strike, 210);
}
}  // namespace
