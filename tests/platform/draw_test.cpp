/*
 * Tests the platform drawing layer by writing PNG files into the fixture's folder, loading them as
 * sprites and reading back the 800x600 back buffer that every draw writes into. The helpers build
 * pictures whose pixels identify themselves, so a misplaced, mirrored or turned pixel shows up by
 * its value. Each test either compares whole snapshots of the buffer or checks single pixels with
 * At and the drawn area with Lit and LitBox, clearing the buffer between draws so only the latest
 * draw is counted.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>

#include "platform/draw.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace {
// Full alpha, ORed into every test colour so the PNG pixels are opaque; the expected values
// compared with At leave this byte out.
constexpr uint32_t kOpaque = 0xFF000000u;

// A picture whose every pixel has its own colour, so any misplaced pixel shows.
std::vector<uint32_t> Numbered(int w, int h) {
  // Pixel (x, y) gets 0x100000 + y*256 + x + 1, e.g. (0, 0) is 0x100001 and (29, 39) is 0x100000 +
  // 39*256 + 30; the values stay distinct while the width is under 256.
  std::vector<uint32_t> p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[size_t(y) * w + x] = kOpaque | uint32_t(0x100000 + y * 256 + x + 1);
  return p;
}

std::vector<uint32_t> Filled(int w, int h, uint32_t colour) {
  return std::vector<uint32_t>(size_t(w) * h, kOpaque | colour);
}

std::vector<uint32_t> Snapshot() {
  // Copies the whole back buffer so that two ways of drawing can be compared pixel for pixel.
  return std::vector<uint32_t>(HeadlessBackBuffer(), HeadlessBackBuffer() + 800 * 600);
}
}  // namespace

using DrawTest = PlatformTest;

TEST_F(DrawTest, PivotAndStretchAtScaleOneEqualThePlainDraw) {
  int image = LoadSprite(WritePng("n.png", 30, 40, Numbered(30, 40)).c_str(), 0);
  ASSERT_GE(image, 0);
  // The last two positions put the sprite partly off the top-left and bottom-right edges, so
  // clipping is compared as well.
  for (auto [x, y] : {std::pair{100, 80}, std::pair{5, 7}, std::pair{790, 590}}) {
    ClearBackBuffer();
    // With the pivot at (22, 22), scale 1 and no turn, the pivot draw should put the top-left
    // corner 22 pixels up and left of (x, y).
    DrawSprite(x - 22, y - 22, image, 1);
    auto plain = Snapshot();
    ClearBackBuffer();
    DrawSpritePivot(x, y, 22, 22, 1.0, 0, image, 1, 0);
    EXPECT_EQ(Snapshot(), plain) << "pivot at " << x << "," << y;
    ClearBackBuffer();
    DrawSpriteStretch(x, y, 22, 22, 1.0, 1.0, 0, image, 1, 0);
    EXPECT_EQ(Snapshot(), plain) << "stretch at " << x << "," << y;
  }
}

TEST_F(DrawTest, PlainDrawLandsEachPixelAtItsOffset) {
  int image = LoadSprite(WritePng("n.png", 30, 40, Numbered(30, 40)).c_str(), 0);
  DrawSprite(100, 50, image, 1);
  EXPECT_EQ(At(100, 50), 0x100001u);
  // The last pixel (29, 39) lands at (100 + 29, 50 + 39); LitBox gives inclusive corners.
  EXPECT_EQ(At(129, 89), uint32_t(0x100000 + 39 * 256 + 30));
  EXPECT_EQ(LitBox(), (std::vector<int>{100, 50, 129, 89}));
}

TEST_F(DrawTest, PivotTurnsCounterClockwiseForNegativeAnglesAboutAFixedPivot) {
  // A 1-pixel-wide upright blade from the grip (22, 22) up to the top.
  std::vector<uint32_t> p(44 * 44, 0);
  // Column 22 from row 0 to the grip is the white blade; the 3x3 red block around (22, 22) marks
  // the grip, which should stay on the pivot.
  for (int v = 0; v <= 22; ++v) p[size_t(v) * 44 + 22] = kOpaque | 0xFFFFFF;
  for (int dv = -1; dv <= 1; ++dv)
    for (int du = -1; du <= 1; ++du) p[size_t(22 + dv) * 44 + 22 + du] = kOpaque | 0xFF0000;
  int sword = LoadSprite(WritePng("s.png", 44, 44, p).c_str(), 0);
  ASSERT_EQ(DrawSpritePivot(400, 300, 22, 22, 1.0, -std::numbers::pi / 8, sword, 1, 0), 0);
  EXPECT_EQ(At(400, 300), 0xFF0000u);
  // The tip, 20 pixels up the blade, is turned 22.5 degrees to the left.
  double tx = 400.5 - 20 * std::sin(std::numbers::pi / 8), ty = 300.5 - 20 * std::cos(std::numbers::pi / 8);
  bool tip = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) tip = tip || At(int(tx) + dx, int(ty) + dy) == 0xFFFFFFu;
  EXPECT_TRUE(tip);
  // Nothing may be drawn right of the pivot above the grip; a blade leaning right would light
  // pixels there.
  for (int y = 0; y < 297; ++y)
    for (int x = 401; x < 800; ++x) ASSERT_EQ(At(x, y), 0u) << "blade leaned right at " << x << "," << y;
}

TEST_F(DrawTest, RotatedOneAndAHalfCoversFortyEightSquareWithHardBlocks) {
  std::vector<uint32_t> p(32 * 32);
  // A one-pixel checkerboard, so any smoothing between neighbours would produce a third colour.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p[size_t(y) * 32 + x] = kOpaque | ((x + y) % 2 ? 0x00FF00u : 0x0000FFu);
  int cell = LoadSprite(WritePng("c.png", 32, 32, p).c_str(), 0);
  DrawSpriteRotated(300, 200, 1.5, 0, cell, 1, 0);
  // 32 * 1.5 = 48, centred on (300, 200): from 300 - 24 = 276 to 323, and likewise 176 to 223.
  EXPECT_EQ(LitBox(), (std::vector<int>{276, 176, 323, 223}));
  EXPECT_EQ(Lit(), 48 * 48);
  std::set<uint32_t> colours;
  for (int y = 176; y < 224; ++y)
    for (int x = 276; x < 324; ++x) colours.insert(At(x, y));
  EXPECT_EQ(colours, (std::set<uint32_t>{0x00FF00u, 0x0000FFu}));
}

TEST_F(DrawTest, ThreeQuarterTurnMakesARightArrowPointUp) {
  std::vector<uint32_t> p(16 * 16, 0);
  p[8 * 16 + 15] = kOpaque | 0xFFFFFF;  // the arrow's point, at the right edge
  int arrow = LoadSprite(WritePng("a.png", 16, 16, p).c_str(), 0);
  // About 3*pi/2; the single point at the right edge should end up on the top row of the 16-pixel
  // box centred at (100, 100), row 100 - 8, in column 100.
  DrawSpriteRotated(100, 100, 1.0, 4.71238899230957, arrow, 1, 0);
  auto box = LitBox();
  EXPECT_EQ(box[1], 92) << "the point is at the top";
  EXPECT_EQ(box[0], 100);
}

TEST_F(DrawTest, MirrorFlipsLeftRightAboutTheCentre) {
  int image = LoadSprite(WritePng("n.png", 10, 4, Numbered(10, 4)).c_str(), 0);
  // The 10x4 picture centred on (50, 50) spans x 45 to 54 and y 48 to 51.
  DrawSpriteRotated(50, 50, 1.0, 0, image, 1, 1);
  EXPECT_EQ(At(45, 48), 0x100000u + 10);  // the right end of the top row now at the left
  EXPECT_EQ(At(54, 48), 0x100000u + 1);
}

TEST_F(DrawTest, StretchFillsTheScaledRectangleExactly) {
  int cell = LoadSprite(WritePng("e.png", 120, 120, Filled(120, 120, 0x123456)).c_str(), 0);
  struct Case {
    double sx, sy;
    int w, h;
  } cases[] = {{1.0 / 6, 5.0 / 12, 20, 50}, {40.0 / 120, 70.0 / 120, 40, 70}, {2.5, 1.5, 300, 180}};
  for (const Case& c : cases) {
    ClearBackBuffer();
    DrawSpriteStretch(200, 100, 0, 0, c.sx, c.sy, 0, cell, 1, 0);
    EXPECT_EQ(LitBox(), (std::vector<int>{200, 100, 200 + c.w - 1, 100 + c.h - 1}));
    EXPECT_EQ(Lit(), c.w * c.h);
  }
  // A scale of zero draws nothing and is reported as -1.
  EXPECT_EQ(DrawSpriteRotated(10, 10, 0.0, 0, cell, 1, 0), -1);
}

TEST_F(DrawTest, RectanglesAreHalfOpenWithCornersInAnyOrder) {
  // The right and bottom edges are excluded: x 5 to 9 and y 20 to 29, 5 * 10 = 50 pixels,
  // whichever corner comes first.
  DrawRect(10, 20, 5, 30, MakeColour(255, 0, 0), 1);
  EXPECT_EQ(LitBox(), (std::vector<int>{5, 20, 9, 29}));
  EXPECT_EQ(Lit(), 50);
  ClearBackBuffer();
  DrawRect(5, 30, 10, 20, MakeColour(255, 0, 0), 1);
  EXPECT_EQ(Lit(), 50);
  ClearBackBuffer();
  // Zero width, then zero height: neither draws any pixel.
  DrawRect(7, 20, 7, 30, MakeColour(255, 0, 0), 1);
  DrawRect(7, 20, 17, 20, MakeColour(255, 0, 0), 1);
  EXPECT_EQ(Lit(), 0);
}

TEST_F(DrawTest, OnlyTheExactKeyColourIsTransparentAndTheKeyIsTakenAtLoad) {
  // The two colours differ only by one in blue, so only the first matches the key.
  std::vector<uint32_t> p{kOpaque | 0x78C380, kOpaque | 0x78C381};  // (120,195,128), (120,195,129)
  std::string path = WritePng("k.png", 2, 1, p);
  SetColourKey(120, 195, 128);
  int keyed = LoadSprite(path.c_str(), 0);
  SetColourKey(0, 0, 0);  // later keys leave loaded images alone
  DrawSprite(0, 0, keyed, 1);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(1, 0), 0x78C381u);
  // Without the transparent flag the whole rectangle is drawn.
  DrawSprite(0, 1, keyed, 0);
  EXPECT_EQ(At(0, 1), 0x78C380u);
}

TEST_F(DrawTest, BlendModesMixAsDocumented) {
  int white = LoadSprite(WritePng("w.png", 1, 1, Filled(1, 1, 0xFFFFFF)).c_str(), 0);
  int orange = LoadSprite(WritePng("o.png", 1, 1, Filled(1, 1, 0xC86400)).c_str(), 0);
  std::vector<uint32_t> half{0x80FF0000u};
  int translucent = LoadSprite(WritePng("h.png", 1, 1, half).c_str(), 0);

  // White at alpha 200 over black gives 200 = 0xC8 in each channel, for both sprites and
  // rectangles.
  SetBlend(kBlendAlpha, 200);
  DrawSprite(0, 0, white, 1);
  DrawRect(1, 0, 2, 1, MakeColour(255, 255, 255), 1);
  EXPECT_EQ(At(0, 0), 0xC8C8C8u);
  EXPECT_EQ(At(1, 0), 0xC8C8C8u);

  SetBlend(kBlendNone, 0);
  DrawRect(0, 1, 1, 2, MakeColour(100, 100, 100), 1);
  SetBlend(kBlendAdd, 255);
  DrawSprite(0, 1, orange, 1);
  // Adding (200, 100, 0) to grey 100 gives (300, 200, 100), and red saturates at 255.
  EXPECT_EQ(At(0, 1), 0xFFC864u);  // (255, 200, 100)

  SetBlend(kBlendAdd, 999);  // clamped to 255
  // Two additive rectangles on black give twice (10, 20, 30) = (20, 40, 60), i.e. 0x14283C.
  DrawRect(0, 2, 1, 3, MakeColour(10, 20, 30), 1);
  DrawRect(0, 2, 1, 3, MakeColour(10, 20, 30), 1);
  EXPECT_EQ(At(0, 2), 0x14283Cu);

  SetBlend(kBlendNone, 0);
  DrawSprite(0, 3, translucent, 1);  // alpha from the file mixes with black
  // Red at alpha 0x80 over black keeps 0x80 of red even with blending off.
  EXPECT_EQ(At(0, 3), 0x800000u);
}

TEST_F(DrawTest, DrawingIsClippedToTheWindow) {
  int image = LoadSprite(WritePng("f.png", 100, 100, Filled(100, 100, 0x00FF00)).c_str(), 0);
  // Each of these draws reaches past at least one window edge.
  DrawSprite(-50, -60, image, 1);
  DrawSprite(750, 560, image, 1);
  DrawSpriteRotated(0, 599, 3.0, 0.3, image, 1, 0);
  DrawRect(-10, -10, 5000, 2, MakeColour(1, 2, 3), 1);
  SUCCEED();  // no write outside the buffer (the sanitizer build checks)
  ClearBackBuffer();
  DrawSprite(750, 560, image, 1);
  // At (750, 560) only 50 by 40 of the 100x100 picture fits inside 800x600.
  EXPECT_EQ(Lit(), 50 * 40);
}

TEST_F(DrawTest, InvalidHandlesAndBadFilesDrawNothing) {
  std::string good = WritePng("g.png", 64, 64, Filled(64, 64, 0xFFFFFF));
  std::vector<uint8_t> bytes;
  {
    std::ifstream f(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  std::string truncated = WriteBytes("t.png", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  std::vector<uint8_t> corrupt = bytes;
  // Flipping every seventh byte from offset 40 on leaves the signature and header chunk intact, so
  // only the later data is damaged.
  for (size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
  std::string garbage = WriteBytes("c.png", corrupt);

  for (const std::string& path : {truncated, garbage, (folder_ / "missing.png").string()})
    EXPECT_EQ(LoadSprite(path.c_str(), 0), -1) << path;
  // Preset to 7 so the test can see that a failed load overwrites the handles with -1.
  int cells[4] = {7, 7, 7, 7};
  EXPECT_EQ(LoadSpriteSheet(truncated.c_str(), 4, 2, 2, 32, 32, cells, 0), -1);
  EXPECT_EQ(cells[3], -1);
  // A sheet larger than its file fails as a whole.
  EXPECT_EQ(LoadSpriteSheet(good.c_str(), 4, 4, 1, 32, 32, cells, 0), -1);
  for (int c : cells) EXPECT_EQ(c, -1);

  EXPECT_EQ(DrawSprite(0, 0, -1, 1), -1);
  // A handle that was never issued.
  EXPECT_EQ(DrawSprite(0, 0, 12345, 1), -1);
  EXPECT_EQ(DrawSpriteRotated(100, 100, 1.0, 0, -1, 1, 0), -1);
  EXPECT_EQ(DrawSpritePivot(100, 100, 22, 22, 1.0, 0, -1, 1, 0), -1);
  EXPECT_EQ(DrawSpriteStretch(100, 100, 0, 0, 1.0, 1.0, 0, -1, 1, 0), -1);
  EXPECT_EQ(Lit(), 0);
}

TEST_F(DrawTest, SheetsAreCutRowByRow) {
  std::vector<uint32_t> p(384 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 384; ++x) p[size_t(y) * 384 + x] = kOpaque | uint32_t((y / 32) * 12 + x / 32 + 1);
  int cells[96];
  ASSERT_EQ(LoadSpriteSheet(WritePng("s.png", 384, 256, p).c_str(), 96, 12, 8, 32, 32, cells, 0), 0);
  for (int i : {0, 11, 30, 31, 32, 95}) {
    ClearBackBuffer();
    DrawSprite(0, 0, cells[i], 1);
    EXPECT_EQ(At(31, 31), uint32_t(i + 1)) << "cell " << i;
    EXPECT_EQ(Lit(), 32 * 32);
  }
  // Fewer cells than the grid holds: only those are cut.
  int few[5];
  // Five cells from a 12x8 grid: only the first five of the row-by-row order are cut.
  EXPECT_EQ(LoadSpriteSheet(WritePng("s2.png", 384, 256, p).c_str(), 5, 12, 8, 32, 32, few, 0), 0);
}

TEST_F(DrawTest, PicturesUpTo8192PixelsASideLoadAndDrawOnEveryPath) {
  struct Case {
    int w, h;
    bool loads;
  } cases[] = {{8192, 1, true}, {1, 8192, true}, {8193, 1, false}, {1, 8193, false}, {40000, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // Opaque, then a key-coloured gap, then opaque again: two runs a row.
    std::vector<uint32_t> p(size_t(c.w) * c.h, kOpaque | 0x00FF00);
    // The middle pixel splits the single row or column into two runs.
    p[p.size() / 2] = kOpaque;
    ::testing::internal::CaptureStderr();
    const int image = LoadSprite(WritePng("wide.png", c.w, c.h, p).c_str(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (!c.loads) {
      EXPECT_EQ(image, -1);
      EXPECT_NE(said.find("larger than 8192 pixels a side"), std::string::npos) << said;
      continue;
    }
    ASSERT_GE(image, 0);
    // The far end of the picture, brought on screen by each way of drawing.
    const int far_x = c.w > 1 ? -(c.w - 10) : 10, far_y = c.h > 1 ? -(c.h - 10) : 10;
    ClearBackBuffer();
    DrawSprite(far_x, far_y, image, 1);
    EXPECT_EQ(Lit(), 10) << "plain";
    ClearBackBuffer();
    DrawSpriteStretch(far_x, far_y, 0, 0, 1.0, 1.0, 0, image, 1, 0);
    EXPECT_EQ(Lit(), 10) << "keyed stretch";
    ClearBackBuffer();
    DrawSpriteStretch(far_x, far_y, 0, 0, 1.0, 1.0, 0, image, 0, 0);
    EXPECT_EQ(Lit(), 10) << "opaque stretch";
    ClearBackBuffer();
    // At scale 0.05 an 8192-pixel side shrinks to about 410 pixels, so the turned, mirrored draw
    // still fits partly on screen.
    DrawSpriteRotated(400, 300, 0.05, 0.3, image, 1, 1);
    EXPECT_GT(Lit(), 0) << "turned and mirrored";
  }
}

TEST_F(DrawTest, ColourChunksAreIgnoredAndPicturesTakenAsStored) {
  // The sword's key colour and one other, with chunks that a converting
  // reader would apply: the key must still match and the colours stay.
  std::vector<uint32_t> p{kOpaque | 0x78C380, kOpaque | 0x204060};
  auto be32 = [](uint32_t v) {
    return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  };
  std::vector<uint8_t> chrm;
  // The eight big-endian values of a cHRM chunk: white point and the three primaries.
  for (uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
    auto b = be32(v);
    chrm.insert(chrm.end(), b.begin(), b.end());
  }
  // A tiny ICC profile would do for the chunk's sake; its name, a zero, the
  // method and compressed bytes of nothing.
  std::vector<uint8_t> iccp{'x', 0, 0, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<uint8_t>>>>> cases = {
      {"gAMA 1.0", {{"gAMA", be32(100000)}}},
      {"gAMA 0.8", {{"gAMA", be32(80000)}}},
      {"gAMA and cHRM", {{"gAMA", be32(100000)}, {"cHRM", chrm}}},
      {"sRGB", {{"sRGB", {0}}}},
      {"iCCP", {{"iCCP", iccp}}},
  };
  for (const auto& [name, chunks] : cases) {
    SCOPED_TRACE(name);
    // The key is set before each load because it is taken at load time.
    SetColourKey(120, 195, 128);
    const int image = LoadSprite(WritePngWithChunks("g.png", 2, 1, p, chunks).c_str(), 0);
    ASSERT_GE(image, 0);
    ClearBackBuffer();
    DrawSprite(0, 0, image, 1);
    // With any of the chunks present, the stored key colour must still match exactly and the other
    // colour comes back unchanged.
    EXPECT_EQ(At(0, 0), 0u) << "the key colour is transparent";
    EXPECT_EQ(At(1, 0), 0x204060u);
  }
}
