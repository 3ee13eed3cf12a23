// A frame that differs from the one shown in a few places is drawn only
// there, and only there is it sent on. Whatever the calls, the picture
// must be the one a whole redraw makes, and every changed pixel must lie
// in the boxes the window is given.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/draw/draw_list.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace {
constexpr int kW = 800, kH = 600;

// A picture of many colours, some pixels see-through, some half so, and
// key-coloured holes: every path of the raster routines is taken.
std::vector<uint32_t> Varied(int w, int h, uint32_t seed) {
  std::vector<uint32_t> p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = (uint32_t(x * 37 + y * 11) * 2654435761u + seed) >> 8;
      uint32_t alpha = (x + y) % 7 == 0 ? 0x80u : (x * y) % 11 == 3 ? 0u : 0xFFu;
      p[size_t(y) * w + x] = alpha << 24 | (c & 0xFFFFFFu);
      if ((x + 2 * y) % 13 == 0) p[size_t(y) * w + x] = 0xFF000000u;  // the key colour
    }
  return p;
}

struct Thing {
  int kind;  // 0 plain, 1 rotated, 2 stretched, 3 pivot, 4 rectangle, 5 outline, 6 label
  int x, y, picture, blend, strength, size;
  double angle, scale;
  std::string text;
};

// Whether the pixels differing between two frames all lie in the boxes.
bool ChangesBoxed(const std::vector<uint32_t>& before, const uint32_t* after, const std::vector<ScreenBox>& boxes,
                  std::string& where) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (before[size_t(y) * kW + x] == after[size_t(y) * kW + x]) continue;
      bool in = false;
      for (const ScreenBox& b : boxes) in = in || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
      if (!in) {
        where = std::to_string(x) + "," + std::to_string(y);
        return false;
      }
    }
  return true;
}

int Area(const std::vector<ScreenBox>& boxes) {
  int area = 0;
  for (const ScreenBox& b : boxes) area += (b.right - b.left) * (b.bottom - b.top);
  return area;
}
}  // namespace

using RedrawChangesTest = PlatformTest;

TEST_F(RedrawChangesTest, RandomFramesMatchAWholeRedrawAndChangeOnlyInTheirBoxes) {
  SetColourKey(0, 0, 0);
  std::vector<uint32_t> field(size_t(kW) * kH);
  for (int i = 0; i < kW * kH; ++i) field[size_t(i)] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  const int background = LoadSprite(WritePng("field.png", kW, kH, field).c_str(), 0);
  // Sides of whole tiles and not.
  const int pictures[] = {LoadSprite(WritePng("a.png", 32, 30, Varied(32, 30, 1)).c_str(), 0),
                          LoadSprite(WritePng("b.png", 17, 64, Varied(17, 64, 2)).c_str(), 0),
                          LoadSprite(WritePng("c.png", 96, 90, Varied(96, 90, 3)).c_str(), 0)};
  ASSERT_GE(background, 0);
  for (int p : pictures) ASSERT_GE(p, 0);
  const char* texts[] = {"HP:120", "ステータス", "gjpqy|", "ｱｲｳ 12"};
  std::mt19937 random(22);
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  auto make = [&] {
    Thing t;
    t.kind = pick(7);
    t.x = pick(kW + 160) - 80, t.y = pick(kH + 160) - 80;
    // Most near a tile's edge (the tiles are 32 pixels), where a box one
    // pixel short would show.
    if (pick(4) != 0) t.x = t.x / 32 * 32 + pick(5) - 2, t.y = t.y / 32 * 32 + pick(5) - 2;
    t.picture = pictures[pick(3)];
    const int blends[] = {kBlendNone, kBlendAlpha, kBlendAdd};
    t.blend = blends[pick(3)];
    t.strength = pick(256);
    t.size = 8 + pick(40);
    t.angle = (pick(64) - 32) / 10.0;
    t.scale = 0.25 + pick(12) / 4.0;
    t.text = texts[pick(4)];
    return t;
  };
  std::vector<Thing> things;
  for (int i = 0; i < 30; ++i) things.push_back(make());

  std::vector<uint32_t> last(size_t(kW) * kH);
  int frames_with_boxes = 0;
  for (int frame = 0; frame < 600; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // A few things change a little, some a lot; now and then one comes or
    // goes, two swap places in the order, or the whole frame changes.
    const int changes = pick(4);
    for (int c = 0; c < changes; ++c) {
      Thing& t = things[size_t(pick(int(things.size())))];
      switch (pick(8)) {
        case 0: t.x += pick(5) - 2; break;
        case 1: t.y += pick(5) - 2; break;
        case 2: t.angle += 0.01; break;
        case 3: t.blend = (t.blend + 1) % 3; break;
        case 4: t.text = texts[pick(4)]; break;
        case 5: t = make(); break;
        case 6: std::swap(t, things[size_t(pick(int(things.size())))]); break;
        default: t.strength = pick(256); break;
      }
    }
    if (pick(20) == 0) things.push_back(make());
    if (pick(20) == 0 && things.size() > 2) things.erase(things.begin() + pick(int(things.size())));
    const int how = pick(40);  // 0: no clear; 1: no background; 2: read part way
    if (how != 0) ClearBackBuffer();
    if (how != 1 && frame % 50 != 7) DrawSprite(0, 0, background, 1);
    for (size_t i = 0; i < things.size(); ++i) {
      const Thing& t = things[i];
      SetBlend(t.blend, t.strength);
      switch (t.kind) {
        case 0: DrawSprite(t.x, t.y, t.picture, 1); break;
        case 1: DrawSpriteRotated(t.x, t.y, t.scale, t.angle, t.picture, 1, int(i & 1)); break;
        case 2: DrawSpriteStretch(t.x, t.y, 3, 5, t.scale, 1.5, 0, t.picture, 1, int(i & 1)); break;
        case 3: DrawSpritePivot(t.x, t.y, 7, 2, 1.0, t.angle, t.picture, int(i % 3 != 0), 0); break;
        case 4: DrawRect(t.x, t.y, t.x - 40 + t.size, t.y + 30, MakeColour(t.size * 5, 90, t.strength), 1); break;
        case 5: DrawRect(t.x + t.size, t.y, t.x, t.y + t.size, MakeColour(200, t.strength, 9), 0); break;
        default:
          SetTextSize(t.size);
          DrawLabel(t.x, t.y, t.text.c_str(), MakeColour(t.strength, 255, 128), 0);
          break;
      }
      if (how == 2 && i == things.size() / 2) HeadlessBackBuffer();
    }
    SetBlend(kBlendNone, 0);
    PresentFrame();
    const uint32_t* shown = HeadlessPresented();
    if (const std::vector<ScreenBox>* boxes = ChangedBoxes()) {
      ++frames_with_boxes;
      std::string where;
      EXPECT_TRUE(ChangesBoxed(last, shown, *boxes, where)) << "changed outside the boxes at " << where;
      // The browser converts the boxes' rows four pixels at a time.
      for (const ScreenBox& b : *boxes)
        EXPECT_TRUE(b.left % kChangeGrid == 0 && b.right % kChangeGrid == 0) << b.left << ".." << b.right;
    }
    std::memcpy(last.data(), shown, last.size() * 4);
    // A frame drawn over the last one without a clear has no picture of
    // its own to redraw.
    if (how == 0) continue;
    ASSERT_EQ(std::memcmp(last.data(), HeadlessRedrawPresented(), last.size() * 4), 0)
        << "differs from the whole redraw";
  }
  EXPECT_GT(frames_with_boxes, 450);
}

TEST_F(RedrawChangesTest, OneSpriteMovedSendsOnlyTheTilesAroundIt) {
  std::vector<uint32_t> field(size_t(kW) * kH, 0xFF204060u);
  const int background = LoadSprite(WritePng("field.png", kW, kH, field).c_str(), 0);
  const int slime = LoadSprite(WritePng("s.png", 20, 20, Varied(20, 20, 5)).c_str(), 0);
  std::vector<uint32_t> last(size_t(kW) * kH);
  for (int x = 100; x < 140; ++x) {
    SCOPED_TRACE("x " + std::to_string(x));
    ClearBackBuffer();
    DrawSprite(0, 0, background, 1);
    DrawSprite(x, 300, slime, 1);
    SetTextSize(16);
    DrawLabel(10, 10, "HP:120", MakeColour(255, 255, 255), 0);
    PresentFrame();
    if (x == 100) {
      std::memcpy(last.data(), HeadlessPresented(), last.size() * 4);
      continue;
    }
    const std::vector<ScreenBox>* boxes = ChangedBoxes();
    ASSERT_NE(boxes, nullptr);
    // The sprite's 21 columns by 20 rows fall in at most two by two tiles.
    EXPECT_LE(Area(*boxes), 64 * 64);
    std::string where;
    EXPECT_TRUE(ChangesBoxed(last, HeadlessPresented(), *boxes, where)) << where;
    std::memcpy(last.data(), HeadlessPresented(), last.size() * 4);
    EXPECT_EQ(std::memcmp(last.data(), HeadlessRedrawPresented(), last.size() * 4), 0);
  }
  // The same frame again changes nothing; a frame after the shown one is
  // forgotten (pictures released) is not known to follow it.
  ClearBackBuffer();
  DrawSprite(0, 0, background, 1);
  DrawSprite(139, 300, slime, 1);
  SetTextSize(16);
  DrawLabel(10, 10, "HP:120", MakeColour(255, 255, 255), 0);
  PresentFrame();
  ASSERT_NE(ChangedBoxes(), nullptr);
  EXPECT_TRUE(ChangedBoxes()->empty());
  ForgetShownFrame();
  ClearBackBuffer();
  DrawSprite(0, 0, background, 1);
  PresentFrame();
  EXPECT_EQ(ChangedBoxes(), nullptr);
}
