/*
 * Tests how text is measured and drawn: advance widths in full- and half-width cells, where glyphs
 * land, printf-style labels against plain ones, and the blend mode. Each test draws into the
 * fixture's headless back buffer and reads the pixels back, either as the box around lit pixels or
 * as a whole-frame copy.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/core/text/text_internal.h"
#include "platform_fixture.h"

using TextTest = PlatformTest;

TEST_F(TextTest, HalfWidthCharactersAdvanceHalfAFullWidthCell) {
  for (int size : {16, 20, 50, 60}) {
    SetTextSize(size);
    EXPECT_EQ(TextAdvance("あ"), size) << size;
    EXPECT_EQ(TextAdvance("A"), size / 2) << size;
    EXPECT_EQ(TextAdvance("ｽﾗｲﾑ･"), 5 * size / 2) << size;  // half-width katakana and dot
    // Three full-width katakana take 3 * size, and the blank, the two digits and the trailing
    // blank take four half cells: at size 20 that is 60 + 40 = 100.
    EXPECT_EQ(TextAdvance("レベル 12 "), 3 * size + 4 * size / 2) << size;
  }
  // A negative size is expected to fall back to the default of 16.
  SetTextSize(-1);
  EXPECT_EQ(TextAdvance("あ"), 16);
}

TEST_F(TextTest, TextIsDrawnOneBitFromTheTopLeftAtTheCharacterHeight) {
  SetTextSize(20);
  int white = MakeColour(255, 255, 255);
  DrawLabel(100, 200, "所持金", white, 0);
  auto box = LitBox();
  ASSERT_GE(box[2], 0) << "no font: install fonts-ipafont-gothic";
  EXPECT_GE(box[0], 100);
  EXPECT_GE(box[1], 200);
  // Three glyphs of 20 from x = 100 end at 160, with one more pixel allowed for the one-pixel
  // offset.
  EXPECT_LE(box[2], 100 + 3 * 20 + 1);
  EXPECT_LE(box[3], 200 + 20);
  // Only background or pure white is allowed inside the box, so no blended edge pixels may appear.
  for (int y = box[1]; y <= box[3]; ++y)
    for (int x = box[0]; x <= box[2]; ++x) ASSERT_TRUE(At(x, y) == 0 || At(x, y) == 0xFFFFFFu);
}

TEST_F(TextTest, FormattedLabelsFollowPrintfAndEmptyTextDrawsNothing) {
  SetTextSize(20);
  int white = MakeColour(255, 255, 255);
  DrawLabel(0, 0, "", white, 0);
  DrawLabelF(0, 0, white, "%s", "");
  EXPECT_EQ(Lit(), 0);
  // "%5.1f" of 25.0 is " 25.0": one blank, then the digits.
  DrawLabelF(0, 0, white, "%5.1f", 25.0);
  auto formatted = LitBox();
  ClearBackBuffer();
  DrawLabel(0, 0, " 25.0", white, 0);
  EXPECT_EQ(LitBox(), formatted);
  // At size 20 a half-width blank is 10 pixels wide, so nothing can be lit left of x = 10.
  EXPECT_GE(formatted[0], 10);  // the blank takes a half-width cell
}

// Formats drawn as they stand ("%s", nothing to convert) look exactly as
// printf's result would, down to the 1023-byte cut.
TEST_F(TextTest, FormattedLabelsDrawnAsTheyStandMatchPrintf) {
  SetTextSize(20);
  const int white = MakeColour(255, 255, 255);
  const std::string long_text(1100, 'A');
  // 1023 half-width cells end at x = 100: a 1024th would show from there.
  const int far_left = 100 - 1023 * 10;
  struct Case {
    const char* name;
    std::function<void()> formatted;
    std::string expected;
    int x;
  } cases[] = {
      {"entry as %s", [&] { DrawLabelF(30, 40, white, "%s", "ゲームスタート"); }, "ゲームスタート", 30},
      {"format without conversions", [&] { DrawLabelF(30, 40, white, "Zキーで次へ"); }, "Zキーで次へ", 30},
      {"a percent sign still formats", [&] { DrawLabelF(30, 40, white, "100%% ok"); }, "100% ok", 30},
      {"%s cut at 1023 bytes", [&] { DrawLabelF(far_left, 40, white, "%s", long_text.c_str()); },
       long_text.substr(0, 1023), far_left},
      {"long format cut at 1023 bytes", [&] { DrawLabelF(far_left, 40, white, long_text.c_str()); },
       long_text.substr(0, 1023), far_left},
  };
  for (const Case& c : cases) {
    ClearBackBuffer();
    c.formatted();
    const std::vector<uint32_t> got(HeadlessBackBuffer(), HeadlessBackBuffer() + 800 * 600);
    ClearBackBuffer();
    DrawLabel(c.x, 40, c.expected.c_str(), white, 0);
    const std::vector<uint32_t> want(HeadlessBackBuffer(), HeadlessBackBuffer() + 800 * 600);
    EXPECT_GT(Lit(), 0) << c.name;
    EXPECT_TRUE(got == want) << c.name;
  }
}

TEST_F(TextTest, TextObeysTheBlendModeInForce) {
  SetTextSize(20);
  SetBlend(kBlendAlpha, 200);
  DrawLabel(0, 0, "■", MakeColour(255, 255, 255), 0);
  SetBlend(kBlendNone, 0);
  int grey = 0;
  // White at alpha 200 over black gives 200 (0xC8) in each channel; only the top 30 rows are
  // counted.
  for (int i = 0; i < 800 * 30; ++i) grey += HeadlessBackBuffer()[i] == 0xC8C8C8u;
  EXPECT_GT(grey, 50);
}
