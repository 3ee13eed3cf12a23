// The mixer of mixer.h and its mirror, over the clip table (clips.h).
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "clips.h"
#include "platform/core/backend.h"
#include "platform/sound.h"

namespace {
SoundMirror mirror = nullptr;
// The player's volumes, music and effects, in percent.
int mix_percent[2] = {100, 100};
}  // namespace

std::vector<Clip> clips;
int clips_coming = 0;

void Tell(int op, size_t handle, int a, int64_t b, const void* data, size_t size) {
  if (mirror) mirror(op, int(handle), a, int(b), data, int(size));
}
size_t HandleOf(const Clip& clip) { return size_t(&clip - clips.data()); }

void TellSound(size_t handle) {
  const Clip& clip = clips[handle];
  if (clip.samples)
    Tell(kMirrorSamples, handle, 0, int64_t(clip.length), clip.samples->data(), clip.samples->size() * sizeof(int16_t));
  else if (clip.mp3)
    Tell(kMirrorStream, handle, 0, int64_t(clip.length), clip.mp3->data(), clip.mp3->size());
}

Clip* FindClip(int handle) {
  if (handle < 0 || size_t(handle) >= clips.size() || clips[size_t(handle)].never_came) return nullptr;
  return &clips[size_t(handle)];
}

int Gain(const Clip& clip) {
  const int gain = int(std::lround(VolumeFactor(clip.volume) * 65536.0));
  const int percent = mix_percent[clip.kind == kSoundMusic ? 1 : 0];
  // At 100 % the gain is the clip's own, so every sample stays as it was.
  if (percent >= 100) return gain;
  return int(std::lround(gain * MixFactor(percent)));
}

void RegainClip(Clip& clip) {
  for (Instance& in : clip.instances) in.gain = Gain(clip);
}

double MixFactor(int percent) {
  const double p = std::clamp(percent, 0, 100) / 100.0;
  return p * p;
}

int MixVolume(int kind) { return mix_percent[kind == kSoundMusic ? 1 : 0]; }

namespace {
// Sets the player's volume on this side only (the mirror's copy as well).
void SetMixHere(int kind, int percent) {
  mix_percent[kind == kSoundMusic ? 1 : 0] = std::clamp(percent, 0, 100);
  for (Clip& clip : clips) RegainClip(clip);
}
}  // namespace

void SetMixVolume(int kind, int percent) {
  AudioLock lock;
  SetMixHere(kind, percent);
  Tell(kMirrorMix, size_t(kind == kSoundMusic ? 1 : 0), MixVolume(kind));
}

double VolumeFactor(int volume) {
  if (volume <= 0) return 0.0;
  if (volume >= 255) return 1.0;
  // Attenuation in dB, truncated toward zero to a hundredth, at most -100.
  double db = std::trunc(10.0 * std::log10(volume / 255.0) * 100.0) / 100.0;
  return std::pow(10.0, std::max(db, -100.0) / 20.0);
}

namespace {
constexpr int kChunk = 512;
// A play cut off in one sample is heard as a click: it fades out over this.
constexpr int kFadeMs = 8;
size_t FadeFrames() { return size_t(std::max(1, BackendAudioRate() * kFadeMs / 1000)); }

// The next n frames of a streamed play into scratch: silence past where
// its decoder broke off, so a play lasts its scanned length whatever the
// bytes hold.
void StreamFrames(Instance& in, size_t n, int16_t* scratch) {
  const size_t got = ReadMp3Stream(in.stream.get(), scratch, n);
  std::fill(scratch + got * 2, scratch + n * 2, int16_t(0));
}

// Adds n frames of one instance into sum, moving it on; with no sum only
// moves it on.
void MixInstance(const Clip& clip, Instance& in, int32_t* sum, int64_t n) {
  const size_t length = clip.length;
  const int16_t* data = clip.samples ? clip.samples->data() : nullptr;
  int16_t scratch[kChunk * 2];
  for (int64_t i = 0; i < n && in.playing;) {
    if (in.frame >= length) {
      if (!in.loop) {
        in.playing = false;
        break;
      }
      in.frame = 0;
      if (in.stream) RewindMp3Stream(in.stream.get());
    }
    const int64_t run = int64_t(std::min<uint64_t>(uint64_t(n - i), length - in.frame));
    if (!sum) {
      // Time passing unheard: a stream's decoder is left where it is, as
      // nothing it gives is ever heard without a device.
      i += run;
      in.frame += size_t(run);
      continue;
    }
    const int16_t* from = data ? data + in.frame * 2 : scratch;
    if (!data) StreamFrames(in, size_t(run), scratch);
    // A gain is at most 1.0 (65536): a sample times it fits 32 bits, so
    // the loop runs four samples to a vector.
    for (int64_t k = 0; k < run; ++k) {
      sum[(i + k) * 2] += (int32_t(from[k * 2]) * in.gain) >> 16;
      sum[(i + k) * 2 + 1] += (int32_t(from[k * 2 + 1]) * in.gain) >> 16;
    }
    i += run;
    in.frame += size_t(run);
  }
  // A play ends the moment its last sample has gone out.
  if (in.playing && !in.loop && in.frame >= length) in.playing = false;
}

// Adds n frames of an instance's fading tail into sum (or, with no sum,
// only moves it on).
void MixTail(Instance& in, int32_t* sum, int64_t n) {
  const size_t run = size_t(std::min<uint64_t>(uint64_t(n), in.tail_end - in.tail_at));
  if (sum)
    for (size_t k = 0; k < run * 2; ++k) sum[k] += in.tail[in.tail_at * 2 + k];
  in.tail_at += run;
}
}  // namespace

// Ends an instance's play with a fade: its next few milliseconds are mixed
// now, on a raised-cosine slope from full to nothing (which adds no corner
// of its own), and heard after the stop; what was left of an earlier tail
// goes on under it. The play itself is over at once.
void FadeOut(const Clip& clip, Instance& in) {
  if (!in.playing || clip.length == 0) {
    in.playing = false;
    return;
  }
  const size_t n = std::min(FadeFrames(), in.tail.size() / 2);
  int32_t* const tail = in.tail.data();
  const size_t left = in.tail_end - in.tail_at;
  std::copy(tail + in.tail_at * 2, tail + in.tail_end * 2, tail);
  std::fill(tail + left * 2, tail + n * 2, 0);
  std::vector<int32_t> play(n * 2, 0);
  for (size_t done = 0; done < n && in.playing; done += size_t(kChunk))
    MixInstance(clip, in, play.data() + done * 2, int64_t(std::min(n - done, size_t(kChunk))));
  for (size_t k = 0; k < n; ++k) {
    const double slope = 0.5 + 0.5 * std::cos(3.14159265358979323846 * double(k + 1) / double(n + 1));
    tail[k * 2] += int32_t(std::lround(play[k * 2] * slope));
    tail[k * 2 + 1] += int32_t(std::lround(play[k * 2 + 1] * slope));
  }
  in.tail_at = 0;
  in.tail_end = std::max(n, left);
  in.playing = false;
}

Clip EmptyClip(int instances) {
  Clip clip;
  clip.instances.resize(size_t(std::max(1, instances)));
  for (Instance& in : clip.instances) in.tail.assign(FadeFrames() * 2, 0);
  return clip;
}

void AdvanceAudio(int64_t frames) {
  for (Clip& clip : clips) {
    if (clip.length == 0) continue;
    for (Instance& in : clip.instances) {
      if (in.playing) MixInstance(clip, in, nullptr, frames);
      MixTail(in, nullptr, frames);
    }
  }
}

void MixAudio(int16_t* out, int frames) {
  // Mixed in chunks on the stack: the audio callback must not allocate.
  for (int done = 0; done < frames; done += kChunk) {
    const int n = std::min(kChunk, frames - done);
    int32_t sum[kChunk * 2];
    std::fill(sum, sum + n * 2, 0);  // only what this chunk uses
    for (Clip& clip : clips) {
      if (clip.length == 0) continue;  // nothing to play, not even looped
      for (Instance& in : clip.instances) {
        if (in.playing) MixInstance(clip, in, sum, n);
        MixTail(in, sum, n);
      }
    }
    for (int i = 0; i < n * 2; ++i) out[done * 2 + i] = int16_t(std::clamp(sum[i], -32768, 32767));
  }
}

void ReleaseClips() {
  AudioLock lock;
  clips.clear();
  clips_coming = 0;
  // A new session starts at the clips' own volumes.
  mix_percent[0] = mix_percent[1] = 100;
}

void SetSoundMirror(SoundMirror to) { mirror = to; }

void MirrorAllClips() {
  AudioLock lock;
  for (int kind = kSoundEffect; kind <= kSoundMusic; ++kind)
    if (MixVolume(kind) != 100) Tell(kMirrorMix, size_t(kind), MixVolume(kind));
  for (size_t i = 0; i < clips.size(); ++i) {
    const Clip& clip = clips[i];
    Tell(kMirrorClip, i, int(clip.instances.size()), clip.last);
    if (clip.never_came) Tell(kMirrorGone, i, 0);
    TellSound(i);
    if (clip.volume != 255) Tell(kMirrorVolume, i, clip.volume);
    if (clip.kind != kSoundEffect) Tell(kMirrorKind, i, clip.kind);
    for (size_t k = 0; k < clip.instances.size(); ++k) {
      const Instance& in = clip.instances[k];
      if (in.playing) Tell(kMirrorAt, i, int(k * 2 + (in.loop ? 1 : 0)), int64_t(in.frame));
    }
  }
}

void ApplyMirror(int op, int handle, int a, int b, const void* data, int size) {
  AudioLock lock;
  if (op == kMirrorMix) {
    SetMixHere(handle, a);
    return;
  }
  if (handle < 0 || size_t(handle) > clips.size()) return;
  if (op == kMirrorClip) {
    if (size_t(handle) == clips.size()) clips.emplace_back();
    Clip& clip = clips[size_t(handle)] = EmptyClip(a);
    clip.last = std::clamp(b, -1, int(clip.instances.size()) - 1);
    return;
  }
  if (size_t(handle) == clips.size()) return;
  Clip& clip = clips[size_t(handle)];
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes) size = 0;
  switch (op) {
    case kMirrorSamples: {
      // Never longer than the samples that came.
      std::vector<int16_t> samples(size_t(std::max(size, 0)) / sizeof(int16_t) / 2 * 2);
      if (!samples.empty()) std::memcpy(samples.data(), bytes, samples.size() * sizeof(int16_t));
      clip.length = std::min(size_t(std::max(b, 0)), samples.size() / 2);
      clip.samples = std::make_shared<const std::vector<int16_t>>(std::move(samples));
      break;
    }
    case kMirrorStream:
      clip.length = size_t(std::max(b, 0));
      clip.mp3 = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + std::max(size, 0));
      for (Instance& in : clip.instances) {
        in.stream.reset(OpenMp3Stream(clip.mp3->data(), clip.mp3->size()));
        if (!in.stream) clip.length = 0;  // silent rather than read without a decoder
      }
      break;
    case kMirrorGone:
      clip.never_came = true;
      break;
    case kMirrorVolume:
      clip.volume = std::clamp(a, 0, 255);
      RegainClip(clip);
      break;
    case kMirrorKind:
      clip.kind = a == kSoundMusic ? kSoundMusic : kSoundEffect;
      RegainClip(clip);
      break;
    case kMirrorPlay:
      if (clip.length > 0) StartPlay(clip, a);
      break;
    case kMirrorStop:
      for (Instance& in : clip.instances) FadeOut(clip, in);
      break;
    case kMirrorAt:
      if (size_t(a / 2) < clip.instances.size() && size_t(b) < clip.length) {
        Instance& in = clip.instances[size_t(a / 2)];
        in.playing = true;
        in.loop = a % 2 == 1;
        in.frame = size_t(b);
        in.gain = Gain(clip);
        if (in.stream) SeekMp3Stream(in.stream.get(), in.frame);
      }
      break;
  }
}
