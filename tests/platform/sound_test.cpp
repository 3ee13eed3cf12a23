#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/core/assets/decode.h"
#include "platform/core/sound/mixer.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace {
// Peak level (0..1) of the left channel over a stretch of captured sound.
double Peak(const std::vector<int16_t>& s, int from_ms, int to_ms) {
  int peak = 0;
  for (size_t i = size_t(from_ms) * 441 / 10 * 2; i < size_t(to_ms) * 441 / 10 * 2 && i < s.size(); i += 2)
    peak = std::max(peak, std::abs(int(s[i])));
  return peak / 32767.0;
}
}  // namespace

using SoundTest = PlatformTest;

TEST_F(SoundTest, ThreePlaysOverlapAndAFourthCutsTheOldest) {
  // Starts 100 ms apart are a whole number of 440 Hz cycles: the plays add up in phase.
  int clip = LoadClip(WriteMp3("t.mp3", 1000, 0.1).c_str(), 3, -1);
  ASSERT_GE(clip, 0);
  HeadlessCaptureAudio(true);
  for (int i = 0; i < 4; ++i) {
    PlayClip(clip, kPlayBackground, 1);
    HeadlessAdvanceMs(100);
  }
  HeadlessAdvanceMs(1100);
  auto s = HeadlessTakeAudio();
  EXPECT_NEAR(Peak(s, 250, 300), 0.3, 0.03);   // three plays
  EXPECT_NEAR(Peak(s, 320, 380), 0.3, 0.03);   // still three: the first was cut
  EXPECT_NEAR(Peak(s, 1120, 1180), 0.2, 0.03);  // the third and the restarted first
  EXPECT_NEAR(Peak(s, 1220, 1280), 0.1, 0.03);  // the restarted first alone
  EXPECT_LT(Peak(s, 1320, 1400), 0.01);
  EXPECT_EQ(IsClipPlaying(clip), 0);
}

TEST_F(SoundTest, VolumeFollowsTheLoudnessLawAndIsClamped) {
  struct Case {
    int volume;
    double factor;
  } cases[] = {{25, 0.313}, {76, 0.546}, {127, 0.706}, {255, 1.0}, {300, 1.0}, {0, 0.0}, {-5, 0.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(VolumeFactor(std::clamp(c.volume, 0, 255)), c.factor, 0.001) << c.volume;
  }
  int clip = LoadClip(WriteMp3("v.mp3", 300, 0.8).c_str(), 3, -1);
  HeadlessCaptureAudio(true);
  PlayClip(clip, kPlayBackground, 1);
  HeadlessAdvanceMs(400);
  const double full = Peak(HeadlessTakeAudio(), 50, 250);
  ASSERT_GT(full, 0.5);
  for (const Case& c : cases) {
    ASSERT_EQ(SetClipVolume(c.volume, clip), 0);
    PlayClip(clip, kPlayBackground, 1);
    HeadlessAdvanceMs(400);
    EXPECT_NEAR(Peak(HeadlessTakeAudio(), 50, 250), full * c.factor, 0.01) << c.volume;
  }
}

TEST_F(SoundTest, LoopsRunUntilStoppedWhileBackgroundPlaysEnd) {
  int clip = LoadClip(WriteMp3("l.mp3", 200).c_str(), 3, -1);
  PlayClip(clip, kPlayLoop, 1);
  HeadlessAdvanceMs(1000);
  EXPECT_EQ(IsClipPlaying(clip), 1);
  EXPECT_EQ(StopClip(clip), 0);
  EXPECT_EQ(IsClipPlaying(clip), 0);
  PlayClip(clip, kPlayBackground, 1);
  HeadlessAdvanceMs(150);
  EXPECT_EQ(IsClipPlaying(clip), 1);
  HeadlessAdvanceMs(100);
  EXPECT_EQ(IsClipPlaying(clip), 0);
}

TEST_F(SoundTest, WaitModeHoldsForTheSoundsLengthAndEndsWhenTheWindowCloses) {
  int clip = LoadClip(WriteMp3("w.mp3", 500).c_str(), 3, -1);
  Tick before = NowMs();
  EXPECT_EQ(PlayClip(clip, kPlayWait, 1), 0);
  EXPECT_NEAR(NowMs() - before, 500, 3);
  EXPECT_EQ(IsClipPlaying(clip), 0);

  int pumps = 0;
  HeadlessOnPump([&] {
    if (++pumps == 50) HeadlessCloseWindow();
  });
  before = NowMs();
  PlayClip(clip, kPlayWait, 1);
  EXPECT_LT(NowMs() - before, 60);
  EXPECT_EQ(PumpMessages(), -1);
}

TEST_F(SoundTest, MissingOrBrokenFilesGiveMinusOneAndNeverWait) {
  std::vector<uint8_t> junk(5000);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = uint8_t(i * 7 + 3);
  for (const std::string& path :
       {(folder_ / "missing.mp3").string(), WriteBytes("junk.mp3", junk), WriteBytes("empty.mp3", {})})
    EXPECT_EQ(LoadClip(path.c_str(), 3, -1), -1) << path;
  Tick before = NowMs();
  EXPECT_EQ(PlayClip(-1, kPlayWait, 1), -1);
  EXPECT_EQ(NowMs(), before);
  EXPECT_EQ(StopClip(-1), -1);
  EXPECT_EQ(SetClipVolume(100, -1), -1);
  EXPECT_EQ(IsClipPlaying(-1), -1);
  EXPECT_EQ(IsClipPlaying(99), -1);
}

TEST_F(SoundTest, ShortSoundsAtEveryRateLoadOnlyIfTheyLastAFrameAndLoopSafely) {
  // At 44100 Hz one frame at 48000 Hz is 0.92 of a frame: nothing is left
  // to play, so the file counts as broken rather than as an empty loop.
  for (int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
    for (int channels : {1, 2}) {
      for (int frames : {0, 1, 2}) {
        const std::string name =
            std::to_string(rate) + "_" + std::to_string(channels) + "_" + std::to_string(frames) + ".mp3";
        SCOPED_TRACE(name);
        const int clip = LoadClip(WriteBytes(name, Mp3Bytes(rate, channels, frames)).c_str(), 3, -1);
        if (frames * 44100 / rate == 0) {
          EXPECT_EQ(clip, -1);
          continue;
        }
        ASSERT_GE(clip, 0);
        EXPECT_EQ(PlayClip(clip, kPlayLoop, 1), 0);
        EXPECT_EQ(PlayClip(clip, kPlayBackground, 1), 0);
        HeadlessAdvanceMs(20);
        EXPECT_EQ(IsClipPlaying(clip), 1);
        EXPECT_EQ(StopClip(clip), 0);
        EXPECT_EQ(PlayClip(clip, kPlayWait, 1), 0);
        EXPECT_EQ(IsClipPlaying(clip), 0);
      }
    }
  }
}

// Music is decoded while it plays; every play, loop and restart gives the
// samples a decode at load gives, and lasts as long. A damaged stretch
// plays as far as it can be decoded, like a file cut short there.
TEST_F(SoundTest, MusicDecodedWhilePlayingSoundsAsIfDecodedAtLoad) {
  const std::vector<uint8_t> intact = Mp3Bytes(44100, 2, 44100 * 12 + 777, 0.7);
  DecodedSound whole;
  ASSERT_EQ(DecodeMp3(intact.data(), intact.size(), whole), Decoded::kOk);
  struct Case {
    const char* what;
    size_t from, count;  // bytes overwritten (at 64 kbit/s, 8000 a second)
    uint8_t with;
  } cases[] = {{"intact", 0, 0, 0}, {"zeros near the end", 88000, 3000, 0x00}, {"junk near the end", 84001, 700, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = intact;
    std::fill_n(bytes.begin() + std::ptrdiff_t(c.from), c.count, c.with);
    int rate = 0;
    size_t length = 0;
    ASSERT_EQ(ScanMp3(bytes.data(), bytes.size(), rate, length), Decoded::kOk);
    // Intact, all of it sounds as decoded at load; damaged, the first ten
    // seconds do.
    const size_t same = c.count == 0 ? whole.samples.size() / 2 : 44100 * 10;
    if (c.count == 0) {
      EXPECT_EQ(length, same);
    }
    ASSERT_GT(length, size_t(44100 * 10));
    const int clip = LoadClip(WriteBytes("long.mp3", bytes).c_str(), 3, -1);
    ASSERT_GE(clip, 0);
    auto expect_from_start = [&](const std::vector<int16_t>& s, size_t at, size_t frames) {
      ASSERT_GE(s.size(), (at + frames) * 2);
      for (size_t i = 0; i < std::min(frames, same) * 2; ++i)
        ASSERT_EQ(s[at * 2 + i], whole.samples[i]) << "frame " << (at + i / 2);
    };
    // Looped: round and round, far enough for two joins.
    HeadlessCaptureAudio(true);
    PlayClip(clip, kPlayLoop, 1);
    HeadlessAdvanceMs(int64_t(length * 2500 / 44100));
    std::vector<int16_t> s = HeadlessTakeAudio();
    expect_from_start(s, 0, length);
    expect_from_start(s, length, length);
    expect_from_start(s, 2 * length, s.size() / 2 - 2 * length);
    // Each new play starts the next instance from the top, the one cut off
    // mid-way included. (A stopped play fades out over the next 10 ms.)
    StopClip(clip);
    HeadlessAdvanceMs(10);
    HeadlessTakeAudio();
    for (int play = 0; play < 4; ++play) {
      PlayClip(clip, kPlayBackground, 1);
      HeadlessAdvanceMs(700);
      StopClip(clip);
      HeadlessAdvanceMs(10);
      expect_from_start(HeadlessTakeAudio(), 0, 44100 * 7 / 10);
    }
    // A single play ends on its last frame; a waited one holds that long.
    PlayClip(clip, kPlayBackground, 1);
    HeadlessAdvanceMs(int64_t(length * 1000 / 44100) - 1);
    EXPECT_EQ(IsClipPlaying(clip), 1);
    HeadlessAdvanceMs(2);
    EXPECT_EQ(IsClipPlaying(clip), 0);
    expect_from_start(HeadlessTakeAudio(), 0, length);
    const Tick before = NowMs();
    PlayClip(clip, kPlayWait, 1);
    EXPECT_NEAR(double(NowMs() - before), length * 1000.0 / 44100, 3);
    HeadlessTakeAudio();
  }
}

// Without a sound device time passes unheard: plays end, loop and wait as
// if mixed, and music is not decoded for it.
TEST_F(SoundTest, TimePassingUnheardMovesPlaysOnAsMixingWould) {
  const int effect = LoadClip(WriteMp3("e.mp3", 500).c_str(), 3, -1);
  const int music = LoadClip(WriteBytes("m.mp3", Mp3Bytes(44100, 1, 44100 * 11)).c_str(), 3, -1);
  ASSERT_GE(effect, 0);
  ASSERT_GE(music, 0);
  PlayClip(effect, kPlayBackground, 1);
  PlayClip(music, kPlayLoop, 1);
  AdvanceAudio(22049);
  EXPECT_EQ(IsClipPlaying(effect), 1);
  AdvanceAudio(1);
  EXPECT_EQ(IsClipPlaying(effect), 0);
  // Music, looped and once: the loop goes round, the single play ends on
  // its last frame.
  AdvanceAudio(int64_t(44100) * 30);
  EXPECT_EQ(IsClipPlaying(music), 1);
  StopClip(music);
  PlayClip(music, kPlayBackground, 1);
  AdvanceAudio(int64_t(44100) * 11 - 1);
  EXPECT_EQ(IsClipPlaying(music), 1);
  AdvanceAudio(1);
  EXPECT_EQ(IsClipPlaying(music), 0);
  // Heard again from the start when played after that.
  HeadlessCaptureAudio(true);
  PlayClip(music, kPlayBackground, 1);
  HeadlessAdvanceMs(100);
  EXPECT_GT(Peak(HeadlessTakeAudio(), 10, 90), 0.3);
}

namespace {
// Largest difference between neighbouring frames, either channel.
int LargestStep(const std::vector<int16_t>& s) {
  int most = 0;
  for (size_t i = 2; i < s.size(); ++i) most = std::max(most, std::abs(int(s[i]) - int(s[i - 2])));
  return most;
}

int Loudest(const std::vector<int16_t>& s, size_t from_frame, size_t to_frame) {
  int most = 0;
  for (size_t i = from_frame * 2; i < to_frame * 2 && i < s.size(); ++i) most = std::max(most, std::abs(int(s[i])));
  return most;
}

std::vector<int16_t> Joined(std::vector<int16_t> a, const std::vector<int16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

// Stopping a sound, or starting it again over its own play, fades the old
// play out over a few milliseconds instead of cutting it in one sample,
// which is heard as a click: across the stop the output never steps further
// than the sound itself does between two samples. Being stopped, it no
// longer counts as playing, at once.
TEST_F(SoundTest, StoppedOrReplacedSoundsFadeOutInsteadOfClicking) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"effect", Mp3Bytes(44100, 1, 44100, 0.4)}, {"music", Mp3Bytes(44100, 2, 44100 * 12, 0.4)}};
  constexpr size_t kFiveMs = 44100 * 5 / 1000, kTenMs = 44100 * 10 / 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One instance: every play starts over the last one.
    const int clip = LoadClip(WriteBytes(std::string(c.name) + ".mp3", c.bytes).c_str(), 1, -1);
    ASSERT_GE(clip, 0);
    HeadlessCaptureAudio(true);
    PlayClip(clip, kPlayLoop, 1);
    HeadlessAdvanceMs(300);
    const std::vector<int16_t> fresh = HeadlessTakeAudio();
    const int own = LargestStep(fresh);
    ASSERT_GT(own, 0);
    StopClip(clip);
    HeadlessAdvanceMs(50);
    HeadlessTakeAudio();
    // Stopped at points all round the tone's cycle.
    for (int stop_ms : {201, 202, 203, 204, 205, 206, 207}) {
      SCOPED_TRACE(stop_ms);
      PlayClip(clip, kPlayLoop, 1);
      HeadlessAdvanceMs(stop_ms);
      const std::vector<int16_t> played = HeadlessTakeAudio();
      const size_t stop = played.size() / 2;
      ASSERT_GT(Loudest(played, stop - 2, stop), 2000) << "stopped where the tone is loud";
      EXPECT_EQ(StopClip(clip), 0);
      EXPECT_EQ(IsClipPlaying(clip), 0);
      HeadlessAdvanceMs(50);
      const std::vector<int16_t> s = Joined(played, HeadlessTakeAudio());
      EXPECT_LE(LargestStep(s), own);
      EXPECT_GT(Loudest(s, stop + kFiveMs, stop + kTenMs), 0) << "faded in under 5 ms";
      EXPECT_EQ(Loudest(s, stop + kTenMs, s.size() / 2), 0) << "still heard 10 ms after the stop";
    }
    // Started again over itself: the new play is exactly a fresh one, and
    // what is left over, the old play fading out, steps no further.
    PlayClip(clip, kPlayLoop, 1);
    HeadlessAdvanceMs(203);
    const std::vector<int16_t> before = HeadlessTakeAudio();
    PlayClip(clip, kPlayLoop, 1);
    HeadlessAdvanceMs(100);
    std::vector<int16_t> s = Joined(before, HeadlessTakeAudio());
    for (size_t i = before.size(); i < s.size(); ++i) s[i] = int16_t(s[i] - fresh[i - before.size()]);
    EXPECT_LE(LargestStep(s), own);
    EXPECT_EQ(Loudest(s, before.size() / 2 + kTenMs, s.size() / 2), 0);
    StopClip(clip);
    HeadlessAdvanceMs(50);
    HeadlessTakeAudio();
  }
}

// Music the browser downloads behind the title may be asked for before it
// is there. Its load gives a handle at once; a play asked for meanwhile
// counts as playing and starts when the file arrives (a stop cancels it);
// nothing is reported missing.
TEST_F(SoundTest, ASoundStillOnItsWayStartsWhenItArrives) {
  const std::string late = (folder_ / "late.mp3").string(), stopped = (folder_ / "stopped.mp3").string();
  HeadlessAssetComing(late, true);
  HeadlessAssetComing(stopped, true);
  ::testing::internal::CaptureStderr();
  const int clip = LoadClip(late.c_str(), 3, -1), other = LoadClip(stopped.c_str(), 3, -1);
  ASSERT_GE(clip, 0);
  ASSERT_GE(other, 0);
  EXPECT_EQ(SetClipVolume(127, clip), 0);
  EXPECT_EQ(IsClipPlaying(clip), 0);
  EXPECT_EQ(PlayClip(clip, kPlayLoop, 1), 0);
  EXPECT_EQ(IsClipPlaying(clip), 1);
  EXPECT_EQ(PlayClip(other, kPlayLoop, 1), 0);
  EXPECT_EQ(StopClip(other), 0);
  EXPECT_EQ(IsClipPlaying(other), 0);

  HeadlessCaptureAudio(true);
  for (int frame = 0; frame < 10; ++frame) PumpMessages(), PresentFrame();
  // Written, but not yet handed over: still on its way.
  WriteMp3("late.mp3", 300, 0.8);
  WriteMp3("stopped.mp3", 300, 0.8);
  for (int frame = 0; frame < 5; ++frame) PumpMessages(), PresentFrame();
  EXPECT_LT(Peak(HeadlessTakeAudio(), 0, 250), 0.001);
  HeadlessAssetComing(late, false);
  HeadlessAssetComing(stopped, false);
  PumpMessages();
  HeadlessAdvanceMs(1000);
  const std::vector<int16_t> s = HeadlessTakeAudio();
  // The same file, there from the start, played at the same volume.
  const int here = LoadClip(WriteMp3("here.mp3", 300, 0.8).c_str(), 3, -1);
  SetClipVolume(127, here);
  StopClip(clip);
  HeadlessAdvanceMs(50);
  HeadlessTakeAudio();
  PlayClip(here, kPlayBackground, 1);
  HeadlessAdvanceMs(300);
  const double expected = Peak(HeadlessTakeAudio(), 50, 250);
  ASSERT_GT(expected, 0.4);
  EXPECT_NEAR(Peak(s, 50, 250), expected, 0.005) << "at its volume, from the start";
  EXPECT_NEAR(Peak(s, 650, 850), expected, 0.005) << "looping";
  PlayClip(clip, kPlayLoop, 1);
  EXPECT_EQ(IsClipPlaying(clip), 1);
  EXPECT_EQ(IsClipPlaying(other), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The alarm and the clear jingle hold the game until they have played. One
// still on its way holds it until it has come and played to its end; one
// that will never come (its download failed) holds it no longer and from
// then on is a missing sound.
TEST_F(SoundTest, AWaitPlayOfASoundOnItsWayWaitsForItAndThenForItsLength) {
  const std::string late = (folder_ / "alarm.mp3").string();
  HeadlessAssetComing(late, true);
  const int clip = LoadClip(late.c_str(), 3, -1);
  ASSERT_GE(clip, 0);
  int pumps = 0;
  HeadlessOnPump([&] {
    if (++pumps == 200) {
      WriteMp3("alarm.mp3", 500);
      HeadlessAssetComing(late, false);
    }
  });
  Tick before = NowMs();
  EXPECT_EQ(PlayClip(clip, kPlayWait, 1), 0);
  EXPECT_NEAR(NowMs() - before, 199 + 500, 5);
  EXPECT_EQ(IsClipPlaying(clip), 0);

  const std::string lost = (folder_ / "lost.mp3").string();
  HeadlessAssetComing(lost, true);
  const int never = LoadClip(lost.c_str(), 3, -1);
  ASSERT_GE(never, 0);
  pumps = 0;
  HeadlessOnPump([&] {
    if (++pumps == 100) HeadlessAssetComing(lost, false);
  });
  ::testing::internal::CaptureStderr();
  before = NowMs();
  PlayClip(never, kPlayWait, 1);
  EXPECT_NEAR(NowMs() - before, 99, 3);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("lost.mp3: missing"), std::string::npos);
  EXPECT_EQ(PlayClip(never, kPlayWait, 1), -1);
  EXPECT_EQ(IsClipPlaying(never), -1);
  EXPECT_EQ(SetClipVolume(10, never), -1);
}

namespace {
struct Told {
  int op, handle, a, b;
  std::vector<uint8_t> data;
};
std::vector<Told> told;
void Record(int op, int handle, int a, int b, const void* data, int size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  told.push_back({op, handle, a, b, bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>()});
}
}  // namespace

// The browser's audio thread mixes from a copy of the clips made only from
// what the mirror is told: everything as it was when the copy was made
// (music half-way through included), then every change as it happens. The
// copy, fed the same changes between the same stretches, sounds sample for
// sample as the table itself.
TEST_F(SoundTest, ACopyMadeFromTheMirrorSoundsAsTheTableDoes) {
  const std::string late = (folder_ / "late.mp3").string(), never = (folder_ / "never.mp3").string();
  HeadlessAssetComing(late, true);
  HeadlessAssetComing(never, true);
  const int effect = LoadClip(WriteMp3("e.mp3", 300, 0.4).c_str(), 3, -1);
  const int music = LoadClip(WriteBytes("m.mp3", Mp3Bytes(44100, 2, 44100 * 12, 0.3)).c_str(), 3, -1);
  const int coming = LoadClip(late.c_str(), 3, -1), gone = LoadClip(never.c_str(), 3, -1);
  ASSERT_GE(std::min({effect, music, coming, gone}), 0);
  SetClipVolume(76, effect);
  SetClipKind(kSoundMusic, music);
  SetMixVolume(kSoundMusic, 60);
  PlayClip(music, kPlayLoop, 1);
  PlayClip(effect, kPlayLoop, 1);
  std::vector<int16_t> out((44100 * 3 + 1234) * 2);
  MixAudio(out.data(), 44100 * 3 + 1234);  // music and a looped effect well under way

  told.clear();
  SetSoundMirror(Record);
  MirrorAllClips();
  // Stretches of mixing, each after the changes made before it.
  struct Stretch {
    size_t told_before;
    std::vector<int16_t> heard;
  };
  std::vector<Stretch> stretches;
  auto mix = [&](int frames) {
    stretches.push_back({told.size(), std::vector<int16_t>(size_t(frames) * 2)});
    MixAudio(stretches.back().heard.data(), frames);
  };
  mix(1000);
  StopClip(effect);
  PlayClip(effect, kPlayBackground, 1);
  mix(700);
  PlayClip(effect, kPlayBackground, 1);
  PlayClip(effect, kPlayBackground, 1);
  PlayClip(coming, kPlayBackground, 1);
  mix(3000);
  SetClipVolume(25, music);
  SetMixVolume(kSoundEffect, 40);
  mix(500);
  WriteMp3("late.mp3", 200, 0.8);
  HeadlessAssetComing(late, false);
  HeadlessAssetComing(never, false);
  CompleteArrivedClips();
  mix(2000);
  StopClip(music);
  PlayClip(music, kPlayBackground, 1);
  mix(44100);
  SetSoundMirror(nullptr);
  std::vector<int> kinds;
  for (const Told& t : told) kinds.push_back(t.op);
  for (int op : {kMirrorClip, kMirrorSamples, kMirrorStream, kMirrorGone, kMirrorVolume, kMirrorPlay, kMirrorStop,
                 kMirrorAt, kMirrorKind, kMirrorMix})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), op), kinds.end()) << "never told " << op;

  ReleaseClips();
  size_t applied = 0;
  for (size_t n = 0; n < stretches.size(); ++n) {
    for (; applied < stretches[n].told_before; ++applied) {
      const Told& t = told[applied];
      ApplyMirror(t.op, t.handle, t.a, t.b, t.data.empty() ? nullptr : t.data.data(), int(t.data.size()));
    }
    std::vector<int16_t> heard(stretches[n].heard.size());
    MixAudio(heard.data(), int(heard.size() / 2));
    size_t differ = 0;
    for (size_t i = 0; i < heard.size(); ++i) differ += heard[i] != stretches[n].heard[i];
    EXPECT_EQ(differ, 0u) << "stretch " << n;
  }
  EXPECT_EQ(IsClipPlaying(gone), -1);
  EXPECT_EQ(IsClipPlaying(coming), 0);
  EXPECT_EQ(IsClipPlaying(music), 1);
}
