/*
 * Checks that the music and effect mix volumes scale what the headless mixer outputs. The Stretch
 * plays a tune and a repeated effect and captures the resulting samples. Each test captures the
 * same stretch under different mix volumes and compares the results. The scale factor is the
 * square of the volume fraction: 50 gives 0.25 and 30 gives 0.09. A clip never given a kind
 * follows the effect volume.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/sound/mixer.h"
#include "platform/sound.h"
#include "platform_fixture.h"

namespace {
// A stretch as the game makes it: a tune looping under an effect started
// three times over it, one of them while the one before still plays.
struct Stretch {
  int tune = -1, effect = -1;

  std::vector<int16_t> Heard() const {
    // Any samples captured earlier are taken and dropped, so the result starts with this tune's
    // first sample.
    HeadlessCaptureAudio(true);
    HeadlessTakeAudio();
    PlayClip(tune, kPlayLoop, 1);
    // The effect lasts 200 ms, so the start at 120 ms falls while the first play still sounds.
    for (int ms : {120, 90, 400}) {
      PlayClip(effect, kPlayBackground, 1);
      HeadlessAdvanceMs(ms);
    }
    StopClip(tune);
    HeadlessAdvanceMs(600);  // the effects and the tune's fade have ended
    return HeadlessTakeAudio();
  }
};

int Loudest(const std::vector<int16_t>& s) {
  int peak = 0;
  // The sample is widened to int before abs, so -32768 becomes 32768 instead of overflowing
  // int16_t.
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}
}  // namespace

class MixVolumeTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    stretch_.tune = LoadClip(WriteMp3("tune.mp3", 300, 0.4).c_str(), 3, -1);
    stretch_.effect = LoadClip(WriteMp3("effect.mp3", 200, 0.5).c_str(), 3, -1);
    ASSERT_GE(stretch_.tune, 0);
    ASSERT_GE(stretch_.effect, 0);
    // These per-clip volumes stay fixed, so between captures only the mix volumes change.
    SetClipVolume(200, stretch_.tune);
    SetClipVolume(76, stretch_.effect);
  }
  Stretch stretch_;
};

TEST_F(MixVolumeTest, AtFullVolumesEverySampleIsTheClipsOwn) {
  const std::vector<int16_t> own = stretch_.Heard();
  ASSERT_GT(Loudest(own), 5000);
  // Told its kind, turned down and back up again: not one sample differs.
  SetClipKind(kSoundMusic, stretch_.tune);
  SetMixVolume(kSoundMusic, 30);
  SetMixVolume(kSoundEffect, 70);
  SetMixVolume(kSoundMusic, 100);
  SetMixVolume(kSoundEffect, 250);  // clamped to 100
  EXPECT_EQ(MixVolume(kSoundEffect), 100);
  // So a mix volume of 100 leaves every sample exactly as it was, not merely close.
  EXPECT_EQ(stretch_.Heard(), own);
}

TEST_F(MixVolumeTest, EachKindFollowsItsOwnVolumeAndZeroIsSilence) {
  SetClipKind(kSoundMusic, stretch_.tune);
  SetMixVolume(kSoundEffect, 0);
  const std::vector<int16_t> tune = stretch_.Heard();
  SetMixVolume(kSoundEffect, 100);
  SetMixVolume(kSoundMusic, 0);
  const std::vector<int16_t> effect = stretch_.Heard();
  // Only the effect clip is muted by an effect volume of 0, so it follows that kind without ever
  // having been given one.
  ASSERT_GT(Loudest(tune), 3000);
  ASSERT_GT(Loudest(effect), 3000);
  SetMixVolume(kSoundEffect, 0);
  EXPECT_EQ(Loudest(stretch_.Heard()), 0);
  struct Case {
    int music, effects;
    double tune_factor, effect_factor;
  } cases[] = {{100, 100, 1, 1}, {50, 100, 0.25, 1}, {100, 30, 1, 0.09}, {-20, 100, 0, 1}, {10, 10, 0.01, 0.01}};
  for (const Case& c : cases) {
    SetMixVolume(kSoundMusic, c.music);
    SetMixVolume(kSoundEffect, c.effects);
    const std::vector<int16_t> both = stretch_.Heard();
    ASSERT_EQ(both.size(), tune.size());
    // The two kinds add; each scaled by its factor, give or take rounding.
    double worst = 0;
    for (size_t i = 0; i < both.size(); ++i)
      worst = std::max(worst, std::abs(both[i] - (tune[i] * c.tune_factor + effect[i] * c.effect_factor)));
    EXPECT_LT(worst, 3) << c.music << " " << c.effects;
  }
}

TEST_F(MixVolumeTest, AChangeReachesPlaysAlreadyGoingAndSoundsLoadedLater) {
  SetClipKind(kSoundMusic, stretch_.tune);
  HeadlessCaptureAudio(true);
  PlayClip(stretch_.tune, kPlayLoop, 1);
  HeadlessAdvanceMs(100);
  // Drops the first 100 ms heard at full volume, so the next capture holds only audio played after
  // the change.
  HeadlessTakeAudio();
  SetMixVolume(kSoundMusic, 0);
  HeadlessAdvanceMs(100);
  EXPECT_EQ(Loudest(HeadlessTakeAudio()), 0);
  SetMixVolume(kSoundEffect, 0);
  const int late = LoadClip(WriteMp3("late.mp3", 200, 0.5).c_str(), 3, -1);
  PlayClip(late, kPlayBackground, 1);
  HeadlessAdvanceMs(100);
  EXPECT_EQ(Loudest(HeadlessTakeAudio()), 0);
  // -1 is not a clip, and the call answers -1.
  EXPECT_EQ(SetClipKind(kSoundMusic, -1), -1);
}
