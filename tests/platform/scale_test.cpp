// The back buffer scaled onto a larger or smaller screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/draw/scale.h"

// Expected fits keep the 800 x 600 picture at a whole multiple where one fits, centred between
// black bars, and shrink it at 4:3 otherwise. For 1920 x 1080 the multiple is 1 (1080 / 600 is
// under 2), so x = (1920 - 800) / 2 = 560 and y = (1080 - 600) / 2 = 240. For 3840 x 2160 it is 3:
// 2400 x 1800 at 720, 180. For 1000 x 500 the height limits it: 666 x 500 at (1000 - 666) / 2 =
// 167. A zero side gives an empty fit.
TEST(ScaleTest, PictureFitsByWholeMultiplesWithBars) {
  struct Case {
    int w, h;
    PictureFit fit;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},         {1024, 768, {112, 84, 800, 600}},
      {1920, 1080, {560, 240, 800, 600}},   {1920, 1200, {160, 0, 1600, 1200}},
      {1600, 1200, {0, 0, 1600, 1200}},     {3840, 2160, {720, 180, 2400, 1800}},
      {2560, 1440, {480, 120, 1600, 1200}},   {640, 480, {0, 0, 640, 480}},
      {1000, 500, {167, 0, 666, 500}},      {400, 600, {0, 150, 400, 300}},
      {1, 1, {0, 0, 1, 1}},                 {0, 600, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureFit f = FitPicture(c.w, c.h);
    EXPECT_EQ(f.x, c.fit.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.fit.y) << c.w << "x" << c.h;
    EXPECT_EQ(f.w, c.fit.w) << c.w << "x" << c.h;
    EXPECT_EQ(f.h, c.fit.h) << c.w << "x" << c.h;
  }
}

// The expected pixel is nearest-neighbour at the output pixel's centre. For 1920 x 1200, with fit
// {160, 0, 1600, 1200}, output row 2 maps to source row (2 * 2 + 1) * 600 / 2400 = 1.
TEST(ScaleTest, EveryOutputPixelIsItsSourcePixelOrBlack) {
  std::vector<uint32_t> picture(800 * 600);
  std::mt19937 random(11);
  for (uint32_t& p : picture) p = random() & 0xFFFFFF;
  // 801 x 600 is one column wider than the picture.
  for (auto [w, h] : {std::pair{1920, 1200}, {3840, 2160}, {1024, 768}, {640, 480}, {801, 600}}) {
    // A pitch three pixels wider than the row lets the check catch any write past column w.
    const int pitch = w + 3;
    // Stale pixels everywhere: the bars must be written, the row padding not.
    std::vector<uint32_t> out(size_t(pitch) * h, 0xABCDEFu);
    ScalePicture(picture.data(), out.data(), w, h, pitch);
    const PictureFit f = FitPicture(w, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < pitch; ++x) {
        uint32_t want = 0xABCDEFu;
        if (x < w) {
          const bool inside = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
          // Pixel centre mapped back into the picture.
          want = inside ? picture[size_t((int64_t(y - f.y) * 2 + 1) * 600 / (2 * f.h)) * 800 +
                                  size_t((int64_t(x - f.x) * 2 + 1) * 800 / (2 * f.w))]
                        : 0;
        }
        wrong += out[size_t(y) * pitch + x] != want;
      }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

// With the last argument false, everything outside the fit must keep its old value.
TEST(ScaleTest, WithoutBarsOnlyThePictureIsWritten) {
  std::vector<uint32_t> picture(800 * 600, 0x123456u);
  const int w = 3840, h = 2160;
  std::vector<uint32_t> out(size_t(w) * h, 0xABCDEFu);
  ScalePicture(picture.data(), out.data(), w, h, w, false);
  const PictureFit f = FitPicture(w, h);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
      wrong += out[size_t(y) * w + x] != (inside ? 0x123456u : 0xABCDEFu);
    }
  EXPECT_EQ(wrong, 0);
}
