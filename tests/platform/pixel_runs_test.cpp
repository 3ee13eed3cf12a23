/*
 * Runs the shared check natively; empty means every pixel matched.
 */
#include <gtest/gtest.h>

#include "pixel_runs_check.h"

TEST(PixelRuns, CopyAlphaAndAddFollowTheMixingRulesAtEveryStrengthAndLength) {
  EXPECT_EQ(pixel_runs_check::Mismatch(), "");
}
