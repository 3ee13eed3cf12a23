// A frame equal to the one before is not drawn or sent again; every frame
// that differs, if only by one pixel, is shown in that very frame.
#include <cmath>
#include <cstring>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform_fixture.h"
#include "shell/assets.h"
#include "shell/scenes.h"

namespace {
// Whether the frame presented last shows exactly what its calls draw.
bool ShownAsDrawn() {
  std::vector<uint32_t> shown(HeadlessPresented(), HeadlessPresented() + 800 * 600);
  return std::memcmp(shown.data(), HeadlessRedrawPresented(), shown.size() * 4) == 0;
}
}  // namespace

using StillFrameTest = PlatformTest;

TEST_F(StillFrameTest, EveryOneArgumentChangeIsShownInItsFrame) {
  std::vector<uint32_t> pixels(16 * 16, 0xFF40C080u);
  pixels[5] = 0xFF000000u;  // a key-coloured hole
  SetColourKey(0, 0, 0);
  const int image = LoadSprite(WritePng("p.png", 16, 16, pixels).c_str(), 0);
  const int other = LoadSprite(WritePng("q.png", 16, 16, std::vector<uint32_t>(256, 0xFF40C081u)).c_str(), 0);
  ASSERT_GE(other, 0);
  const int white = MakeColour(255, 255, 255);
  // A still frame, and one change at a time against it.
  struct Change {
    const char* what;
    std::function<void()> draw;
  };
  auto base = [&](int dx, double scale, double angle, int rect_x, int colour, const char* text, int blend,
                  int parameter, int size, int picture) {
    DrawSprite(100 + dx, 100, picture, 1);
    DrawSpriteRotated(300, 300, scale, angle, image, 1, 0);
    DrawSpriteStretch(500, 100, 0, 0, scale, 2.0, 0, image, 1, 0);
    DrawRect(rect_x, 400, 61, 401, colour, 1);
    SetBlend(blend, parameter);
    DrawSprite(104, 104, image, 1);  // over the first picture
    SetBlend(kBlendNone, 0);
    SetTextSize(size);
    DrawLabel(10, 10, text, white, 0);
    SetTextSize(20);
  };
  const std::vector<Change> changes = {
      {"nothing", [&] { base(0, 1.5, 0.25, 60, white, "ステータス 12", kBlendAlpha, 200, 20, image); }},
      {"an image one pixel right", [&] { base(1, 1.5, 0.25, 60, white, "ステータス 12", kBlendAlpha, 200, 20, image); }},
      {"another image", [&] { base(0, 1.5, 0.25, 60, white, "ステータス 12", kBlendAlpha, 200, 20, other); }},
      {"a slightly larger scale", [&] { base(0, 1.5625, 0.25, 60, white, "ステータス 12", kBlendAlpha, 200, 20, image); }},
      {"a slightly turned angle", [&] { base(0, 1.5, 0.3, 60, white, "ステータス 12", kBlendAlpha, 200, 20, image); }},
      {"a one-pixel rectangle", [&] { base(0, 1.5, 0.25, 59, white, "ステータス 12", kBlendAlpha, 200, 20, image); }},
      {"a colour one step darker", [&] { base(0, 1.5, 0.25, 60, MakeColour(255, 255, 254), "ステータス 12", kBlendAlpha, 200, 20, image); }},
      {"one character", [&] { base(0, 1.5, 0.25, 60, white, "ステータス 13", kBlendAlpha, 200, 20, image); }},
      {"the blend strength", [&] { base(0, 1.5, 0.25, 60, white, "ステータス 12", kBlendAlpha, 201, 20, image); }},
      {"the blend mode", [&] { base(0, 1.5, 0.25, 60, white, "ステータス 12", kBlendAdd, 200, 20, image); }},
      {"the text size", [&] { base(0, 1.5, 0.25, 60, white, "ステータス 12", kBlendAlpha, 200, 21, image); }},
  };
  for (size_t c = 0; c < changes.size(); ++c) {
    const Change& change = changes[c];
    SCOPED_TRACE(change.what);
    // Three frames of the still picture: only the first is sent.
    for (int i = 0; i < 3; ++i) {
      ClearBackBuffer();
      changes[0].draw();
      const int64_t sent = HeadlessUploadCount();
      PresentFrame();
      EXPECT_TRUE(ShownAsDrawn());
      if (i > 0) {
        EXPECT_EQ(HeadlessUploadCount(), sent);
      }
    }
    if (c == 0) continue;
    const std::vector<uint32_t> before(HeadlessPresented(), HeadlessPresented() + 800 * 600);
    ClearBackBuffer();
    change.draw();
    const int64_t sent = HeadlessUploadCount();
    PresentFrame();
    EXPECT_EQ(HeadlessUploadCount(), sent + 1);
    EXPECT_TRUE(ShownAsDrawn());
    EXPECT_NE(std::memcmp(before.data(), HeadlessPresented(), before.size() * 4), 0);
  }
}

TEST_F(StillFrameTest, ExposedWindowGetsTheFrameAgainAndUndrawnFramesAreNotSkipped) {
  const int red = MakeColour(255, 0, 0);
  auto frame = [&] {
    ClearBackBuffer();
    DrawRect(0, 0, 10, 10, red, 1);
    PresentFrame();
  };
  frame();
  frame();
  int64_t sent = HeadlessUploadCount();
  HeadlessExpose();
  frame();
  EXPECT_EQ(HeadlessUploadCount(), sent + 1);
  frame();
  EXPECT_EQ(HeadlessUploadCount(), sent + 1);
  // Without a clear the frame draws over the last one: never taken as equal.
  DrawRect(0, 0, 10, 10, red, 1);
  PresentFrame();
  EXPECT_EQ(HeadlessUploadCount(), sent + 2);
  // Pixels read in the middle of a frame are the frame so far; an equal
  // frame after that still shows what its calls draw.
  ClearBackBuffer();
  DrawRect(0, 0, 10, 10, MakeColour(0, 0, 255), 1);
  EXPECT_EQ(At(5, 5), 0x0000FFu);
  ClearBackBuffer();
  DrawRect(0, 0, 10, 10, red, 1);
  PresentFrame();
  EXPECT_TRUE(ShownAsDrawn());
  EXPECT_EQ(HeadlessPresented()[5 * 800 + 5], 0xFF0000u);
  EXPECT_EQ(At(5, 5), 0xFF0000u);
}

TEST_F(StillFrameTest, DrawsWithNoPixelOnTheScreenDoNotMakeAFrameNew) {
  SetColourKey(0, 0, 0);
  const int image = LoadSprite(WritePng("p.png", 16, 16, std::vector<uint32_t>(256, 0xFF40C080u)).c_str(), 0);
  ASSERT_GE(image, 0);
  const int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Each case: drawn at two spots, both off the screen, or one of them
  // with a single pixel on it.
  struct Case {
    const char* what;
    std::function<void(int)> draw;  // argument: 0 or 1, the two spots
    bool shows;
  };
  const std::vector<Case> cases = {
      {"past the right edge", [&](int k) { DrawSprite(800 + 40 * k, 100, image, 1); }, false},
      {"one column at the right edge", [&](int k) { DrawSprite(800 - k, 100, image, 1); }, true},
      {"above the top", [&](int k) { DrawSprite(100, -16 - k, image, 1); }, false},
      {"one row at the top", [&](int k) { DrawSprite(100, -16 + k, image, 1); }, true},
      {"at the ends of int", [&](int k) { DrawSprite(k ? kMax : kMin, k ? kMin : kMax, image, 1); }, false},
      {"turned, far left", [&](int k) { DrawSpriteRotated(-100, 300, 2.0, 0.5 + k, image, 1, 0); }, false},
      {"turned, a corner in view", [&](int k) { DrawSpriteRotated(-9, 300, 1.0, 0.785 * k, image, 1, 0); }, true},
      {"stretched, far below", [&](int k) { DrawSpriteStretch(10, 700, 0, 0, 1.0, 3.0 + k, 0, image, 1, 0); }, false},
      {"stretched from far away into view",
       [&](int k) { DrawSpriteStretch(-100000, 10, 0, 0, 6250.0 + k, 1.0, 0, image, 1, 0); }, true},
      {"not a number", [&](int k) { DrawSpriteRotated(10, 10, 1.0, k ? std::nan("") : -std::nan(""), image, 1, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : {0, 1, 0}) {
      ClearBackBuffer();
      DrawRect(0, 0, 10, 10, MakeColour(255, 0, 0), 1);
      c.draw(k);
      const int64_t sent = HeadlessUploadCount();
      PresentFrame();
      EXPECT_TRUE(ShownAsDrawn());
      if (k == 1) {
        EXPECT_EQ(HeadlessUploadCount(), c.shows ? sent + 1 : sent);
      }
    }
  }
}

// In the game: a still menu stops sending frames; a cursor move, the save
// notice, the title's slime steps and the battle's slimes are each shown
// in the frame that draws them.
TEST_F(GameTest, StillScreensAreSentOnceAndEveryChangeIsShownInItsFrame) {
  int64_t frames_checked = 0;
  auto step = [&](std::initializer_list<int> keys) {
    Frame(keys);
    ASSERT_TRUE(ShownAsDrawn()) << "frame " << HeadlessFrameCount();
    ++frames_checked;
  };
  // The title's prologue walks and animates all the way through; once the
  // troop has run off, the title stands still although it goes on
  // stepping the slimes it no longer shows.
  int64_t title_frames = 0;
  for (int64_t last = -1; HeadlessUploadCount() != last; title_frames += 60) {
    last = HeadlessUploadCount();
    for (int i = 0; i < 60; ++i) step({});
    ASSERT_LT(title_frames, 3000) << "the title never stands still";
  }
  step({kKeyZ});
  for (int i = 0; i < 10; ++i) step({});
  // The menu with nothing pressed: sent once, then only paced.
  int64_t sent = HeadlessUploadCount();
  for (int i = 0; i < 30; ++i) step({});
  EXPECT_LE(HeadlessUploadCount(), sent + 1);
  sent = HeadlessUploadCount();
  step({kKeyDown});  // the cursor moves; the highlight follows next frame
  step({});
  EXPECT_GT(HeadlessUploadCount(), sent);
  sent = HeadlessUploadCount();
  step({kKeyC});  // the save notice
  step({});
  EXPECT_GT(HeadlessUploadCount(), sent);
  for (int i = 0; i < 10; ++i) step({});
  step({kKeyUp});
  step({});
  step({kKeyZ});  // into the battle and its opening conversation
  for (int i = 0; i < 60; ++i) step({});
  EXPECT_GT(frames_checked, 500);
}

// A frame that starts with an opaque picture over the whole screen is not
// cleared first; every other frame is, so nothing of the frame before
// shows through a gap or a hole.
TEST_F(StillFrameTest, OnlyAFullScreenOpaqueFirstPictureStandsInForTheClear) {
  SetColourKey(0, 0, 0);
  std::vector<uint32_t> pixels(800 * 600);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8 | 1);
  const int full = LoadSprite(WritePng("full.png", 800, 600, pixels).c_str(), 0);
  pixels[1234] = 0xFF000000u;  // a key-coloured hole
  const int holed = LoadSprite(WritePng("holed.png", 800, 600, pixels).c_str(), 0);
  pixels[1234] = 0x80123456u;  // half see-through
  const int half = LoadSprite(WritePng("half.png", 800, 600, pixels).c_str(), 0);
  ASSERT_GE(half, 0);
  struct Case {
    const char* what;
    int image, x, y, transparent, blend;
    int gap_x, gap_y;  // a pixel the picture leaves black, or -1
  } cases[] = {
      {"covers all", full, 0, 0, 1, kBlendNone, -1, -1},
      {"one column short", full, 1, 0, 1, kBlendNone, 0, 300},
      {"one row short", full, 0, -1, 1, kBlendNone, 400, 599},
      {"with a hole", holed, 0, 0, 1, kBlendNone, 1234 % 800, 1234 / 800},
      {"half see-through", half, 0, 0, 1, kBlendNone, -1, -1},
      {"blended", full, 0, 0, 1, kBlendAlpha, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A frame of white, then the case.
    ClearBackBuffer();
    DrawRect(0, 0, 800, 600, MakeColour(255, 255, 255), 1);
    PresentFrame();
    ClearBackBuffer();
    SetBlend(c.blend, 128);
    DrawSprite(c.x, c.y, c.image, c.transparent);
    SetBlend(kBlendNone, 0);
    PresentFrame();
    const uint32_t* shown = HeadlessPresented();
    if (c.gap_x >= 0) {
      EXPECT_EQ(shown[c.gap_y * 800 + c.gap_x], 0u);
    }
    // Each pixel is what the picture makes over black.
    for (int y = 0; y < 600; y += 7)
      for (int x = 0; x < 800; x += 5) {
        const uint32_t p = shown[y * 800 + x];
        ASSERT_EQ(p & 0xFF000000u, 0u);
        ASSERT_NE(p, 0xFFFFFFu) << x << "," << y;
      }
  }
}
