#include "sound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "asset_files.h"
#include "backend.h"
#include "decode.h"
#include "mixer.h"

namespace {
struct Instance {
  bool playing = false;
  bool loop = false;
  size_t frame = 0;
  int gain = 0;  // 16.16 fixed point
};

struct Clip {
  std::shared_ptr<const std::vector<int16_t>> samples;  // stereo at the device rate
  int volume = 255;
  int last = -1;  // instance used last
  std::vector<Instance> instances;
};

std::vector<Clip> clips;

struct AudioLock {
  AudioLock() { BackendLockAudio(); }
  ~AudioLock() { BackendUnlockAudio(); }
};

Clip* FindClip(int handle) {
  if (handle < 0 || size_t(handle) >= clips.size()) return nullptr;
  return &clips[size_t(handle)];
}

int Gain(int volume) { return int(std::lround(VolumeFactor(volume) * 65536.0)); }
}  // namespace

double VolumeFactor(int volume) {
  if (volume <= 0) return 0.0;
  if (volume >= 255) return 1.0;
  // Attenuation in dB, truncated toward zero to a hundredth, at most -100.
  double db = std::trunc(10.0 * std::log10(volume / 255.0) * 100.0) / 100.0;
  return std::pow(10.0, std::max(db, -100.0) / 20.0);
}

void MixAudio(int16_t* out, int frames) {
  // Mixed in chunks on the stack: the audio callback must not allocate.
  constexpr int kChunk = 512;
  for (int done = 0; done < frames; done += kChunk) {
    const int n = std::min(kChunk, frames - done);
    int32_t sum[kChunk * 2] = {};
    for (Clip& clip : clips) {
      const std::vector<int16_t>& data = *clip.samples;
      const size_t length = data.size() / 2;
      if (length == 0) continue;  // nothing to play, not even looped
      for (Instance& in : clip.instances) {
        for (int i = 0; i < n && in.playing; ++i) {
          if (in.frame >= length) {
            if (!in.loop) {
              in.playing = false;
              break;
            }
            in.frame = 0;
          }
          sum[i * 2] += int32_t((int64_t(data[in.frame * 2]) * in.gain) >> 16);
          sum[i * 2 + 1] += int32_t((int64_t(data[in.frame * 2 + 1]) * in.gain) >> 16);
          ++in.frame;
        }
        // A play ends the moment its last sample has gone out.
        if (in.playing && !in.loop && in.frame >= length) in.playing = false;
      }
    }
    for (int i = 0; i < n * 2; ++i) out[done * 2 + i] = int16_t(std::clamp(sum[i], -32768, 32767));
  }
}

void ReleaseClips() {
  AudioLock lock;
  clips.clear();
}

int LoadClip(const char* path, int instances, int /*option*/) {
  std::vector<uint8_t> bytes;
  if (!ReadAssetFile(path, kMaxSoundFileBytes, bytes)) return -1;
  DecodedSound sound;
  const Decoded decoded = DecodeMp3(bytes.data(), bytes.size(), sound);
  bytes = {};
  if (decoded == Decoded::kTooLarge) {
    ReportUnusableAsset(path, ("longer than " + std::to_string(kMaxSoundSeconds) + " s").c_str());
    return -1;
  }
  if (decoded == Decoded::kOk) ResampleStereo(sound, BackendAudioRate());
  // A sound too short to last one frame at the device's rate is as broken
  // as one that cannot be decoded.
  if (decoded != Decoded::kOk || sound.samples.empty()) {
    ReportUnusableAsset(path, "not an MP3 sound");
    return -1;
  }
  Clip clip;
  clip.samples = std::make_shared<const std::vector<int16_t>>(std::move(sound.samples));
  clip.instances.resize(size_t(std::max(1, instances)));
  AudioLock lock;
  clips.push_back(std::move(clip));
  return int(clips.size()) - 1;
}

int SetClipVolume(int volume, int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  clip->volume = std::clamp(volume, 0, 255);
  for (Instance& in : clip->instances) in.gain = Gain(clip->volume);
  return 0;
}

int PlayClip(int handle, int mode, int /*from_start*/) {
  {
    AudioLock lock;
    Clip* clip = FindClip(handle);
    if (!clip) return -1;
    clip->last = (clip->last + 1) % int(clip->instances.size());
    Instance& in = clip->instances[size_t(clip->last)];
    in.playing = true;
    in.loop = mode == kPlayLoop;
    in.frame = 0;
    in.gain = Gain(clip->volume);
  }
  if (mode != kPlayWait) return 0;
  // Hold the game until the sound ends, keeping the window responsive.
  for (;;) {
    if (BackendPump() != 0) return 0;
    if (IsClipPlaying(handle) != 1) return 0;
    BackendSleepMs(1);
  }
}

int StopClip(int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  for (Instance& in : clip->instances) in.playing = false;
  return 0;
}

int IsClipPlaying(int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  for (const Instance& in : clip->instances)
    if (in.playing) return 1;
  return 0;
}
