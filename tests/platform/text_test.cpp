#include "platform/draw.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/core/text_internal.h"
#include "platform_fixture.h"

using TextTest = PlatformTest;

TEST_F(TextTest, HalfWidthCharactersAdvanceHalfAFullWidthCell) {
  for (int size : {16, 20, 50, 60}) {
    SetTextSize(size);
    EXPECT_EQ(TextAdvance("あ"), size) << size;
    EXPECT_EQ(TextAdvance("A"), size / 2) << size;
    EXPECT_EQ(TextAdvance("ｽﾗｲﾑ･"), 5 * size / 2) << size;  // half-width katakana and dot
    EXPECT_EQ(TextAdvance("レベル 12 "), 3 * size + 4 * size / 2) << size;
  }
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
  EXPECT_LE(box[2], 100 + 3 * 20 + 1);
  EXPECT_LE(box[3], 200 + 20);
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
  EXPECT_GE(formatted[0], 10);  // the blank takes a half-width cell
}

TEST_F(TextTest, TextObeysTheBlendModeInForce) {
  SetTextSize(20);
  SetBlend(kBlendAlpha, 200);
  DrawLabel(0, 0, "■", MakeColour(255, 255, 255), 0);
  SetBlend(kBlendNone, 0);
  int grey = 0;
  for (int i = 0; i < 800 * 30; ++i) grey += HeadlessBackBuffer()[i] == 0xC8C8C8u;
  EXPECT_GT(grey, 50);
}
