#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets/asset_files.h"
#include "clips.h"
#include "platform/core/backend.h"
#include "platform/core/assets/decode.h"
#include "platform/core/demo/hooks.h"
#include "mixer.h"
#include "platform/core/assets/prefetch.h"

namespace {
// Reads and makes ready the sound of a clip whose instances are made;
// false, with the problem told, when it cannot be used.
bool FillClip(const char* path, Clip& clip) {
  std::vector<uint8_t> bytes;
  if (!ReadAssetFile(path, kMaxSoundFileBytes, bytes)) return false;
  PreparedSound sound;
  if (!TakePrefetchedSound(path, bytes, sound)) sound = PrepareSound(bytes.data(), bytes.size(), BackendAudioRate());
  clip.length = sound.frames;
  if (sound.result == Decoded::kOk && sound.streamed) {
    // Music: only the file is kept, and a decoder for each instance.
    clip.mp3 = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    for (Instance& in : clip.instances) {
      in.stream.reset(OpenMp3Stream(clip.mp3->data(), clip.mp3->size()));
      if (!in.stream) sound.result = Decoded::kBroken;
    }
  } else {
    clip.samples = std::make_shared<const std::vector<int16_t>>(std::move(sound.samples));
  }
  if (sound.result == Decoded::kTooLarge) {
    ReportUnusableAsset(path, ("longer than " + std::to_string(kMaxSoundSeconds) + " s").c_str());
    return false;
  }
  if (sound.result != Decoded::kOk) {
    ReportUnusableAsset(path, "not an MP3 sound");
    return false;
  }
  return true;
}

}  // namespace

// Starts one play on the clip's next instance, from the beginning. The
// caller holds the audio lock.
void StartPlay(Clip& clip, int mode) {
  clip.last = (clip.last + 1) % int(clip.instances.size());
  Instance& in = clip.instances[size_t(clip.last)];
  FadeOut(clip, in);  // a play still going on there is cut off
  in.playing = true;
  in.loop = mode == kPlayLoop;
  if (in.stream && in.frame != 0) RewindMp3Stream(in.stream.get());
  in.frame = 0;
  in.gain = Gain(clip);
  Tell(kMirrorPlay, HandleOf(clip), mode);
}

int LoadClip(const char* path, int instances, int /*option*/) {
  Clip clip = EmptyClip(instances);
  if (AssetComing(path)) {
    // Made ready when it arrives; until then it plays nothing.
    clip.coming = path;
    AudioLock lock;
    clips.push_back(std::move(clip));
    ++clips_coming;
    Tell(kMirrorClip, clips.size() - 1, int(clips.back().instances.size()), -1);
    return int(clips.size()) - 1;
  }
  if (!FillClip(path, clip)) return -1;
  AudioLock lock;
  clips.push_back(std::move(clip));
  Tell(kMirrorClip, clips.size() - 1, int(clips.back().instances.size()), -1);
  TellSound(clips.size() - 1);
  return int(clips.size()) - 1;
}

void CompleteArrivedClips() {
  if (clips_coming == 0) return;
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].coming.empty() || AssetComing(clips[i].coming.c_str())) continue;
    // Read and decoded outside the lock, while the others play on.
    Clip ready = EmptyClip(int(clips[i].instances.size()));
    const bool usable = FillClip(clips[i].coming.c_str(), ready);
    AudioLock lock;
    Clip& clip = clips[i];
    --clips_coming;
    if (!usable) {
      clip.coming.clear();
      clip.asked.clear();
      clip.never_came = true;
      Tell(kMirrorGone, i, 0);
      continue;
    }
    ready.volume = clip.volume;
    ready.kind = clip.kind;
    const std::vector<int> asked = std::move(clip.asked);
    clip = std::move(ready);
    TellSound(i);
    for (int mode : asked) StartPlay(clip, mode);
  }
}

int SetClipVolume(int volume, int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  clip->volume = std::clamp(volume, 0, 255);
  RegainClip(*clip);
  Tell(kMirrorVolume, HandleOf(*clip), clip->volume);
  return 0;
}

int SetClipKind(int kind, int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  clip->kind = kind == kSoundMusic ? kSoundMusic : kSoundEffect;
  RegainClip(*clip);
  Tell(kMirrorKind, HandleOf(*clip), clip->kind);
  return 0;
}

int PlayClip(int handle, int mode, int /*from_start*/) {
  // A demo being timed is silent and never waits for a sound.
  if (DemoTimed()) return 0;
  {
    AudioLock lock;
    Clip* clip = FindClip(handle);
    if (!clip) return -1;
    if (!clip->coming.empty()) {
      // Starts when its file arrives; a fourth start before then replaces
      // the oldest, as it would cut off the oldest play.
      if (clip->asked.size() >= clip->instances.size()) clip->asked.erase(clip->asked.begin());
      clip->asked.push_back(mode);
    } else {
      StartPlay(*clip, mode);
    }
  }
  if (mode != kPlayWait) return 0;
  // Hold the game until the sound ends (a sound on its way: until it has
  // come and played, or will never come), keeping the window responsive.
  for (;;) {
    if (BackendPump() != 0) return 0;
    CompleteArrivedClips();
    if (IsClipPlaying(handle) != 1) return 0;
    BackendSleepMs(1);
  }
}

int StopClip(int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  clip->asked.clear();
  for (Instance& in : clip->instances) FadeOut(*clip, in);
  Tell(kMirrorStop, HandleOf(*clip), 0);
  return 0;
}

int IsClipPlaying(int handle) {
  AudioLock lock;
  Clip* clip = FindClip(handle);
  if (!clip) return -1;
  // A play asked for while the file is on its way counts as playing.
  if (!clip->asked.empty()) return 1;
  for (const Instance& in : clip->instances)
    if (in.playing) return 1;
  return 0;
}

