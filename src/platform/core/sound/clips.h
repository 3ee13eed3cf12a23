// The clip table behind the sound handles, shared by the sound operations
// (sound.cpp) and the mixer with its mirror (mixer.cpp). Internal to the
// platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets/decode.h"
#include "platform/core/backend.h"

struct StreamCloser {
  void operator()(Mp3Stream* stream) const { CloseMp3Stream(stream); }
};

struct Instance {
  bool playing = false;
  bool loop = false;
  size_t frame = 0;
  int gain = 0;  // 16.16 fixed point
  std::unique_ptr<Mp3Stream, StreamCloser> stream;  // for a streamed clip
  // What is still heard of a play that was stopped or started over: its
  // next few milliseconds, already faded out, made when it was stopped.
  std::vector<int32_t> tail;  // stereo frames, kept at full size
  size_t tail_at = 0, tail_end = 0;
};

struct Clip {
  size_t length = 0;  // stereo frames at the device rate
  std::shared_ptr<const std::vector<int16_t>> samples;  // decoded at load
  std::shared_ptr<const std::vector<uint8_t>> mp3;      // or the file, streamed
  int volume = 255;
  int kind = 0;  // kSoundEffect or kSoundMusic
  int last = -1;  // instance used last
  std::vector<Instance> instances;
  // A file still on its way when loaded: the clip holds no sound yet, and
  // the plays asked for meanwhile (their modes, as many as it has
  // instances, the latest kept) start when it arrives.
  std::string coming;
  std::vector<int> asked;
  bool never_came = false;  // from then on it is a missing sound
};

extern std::vector<Clip> clips;
// Clips whose files are still on their way.
extern int clips_coming;

// Tells the mirror (if any) of one change to the clips.
void Tell(int op, size_t handle, int a, int64_t b = 0, const void* data = nullptr, size_t size = 0);
size_t HandleOf(const Clip& clip);
// The clip's sound, as this table keeps it, to the mirror.
void TellSound(size_t handle);

struct AudioLock {
  AudioLock() { BackendLockAudio(); }
  ~AudioLock() { BackendUnlockAudio(); }
};

// A usable clip, or nullptr.
Clip* FindClip(int handle);
// The clip's volume, then the player's volume for its kind, as a 16.16
// gain for its instances.
int Gain(const Clip& clip);
// Gives every instance of the clip its gain again.
void RegainClip(Clip& clip);
// A clip with its instances made and their fade tails ready, no sound yet.
Clip EmptyClip(int instances);
// Starts one play on the clip's next instance, from the beginning. The
// caller holds the audio lock.
void StartPlay(Clip& clip, int mode);
// Ends an instance's play with a short fade (mixer.cpp says how).
void FadeOut(const Clip& clip, Instance& in);
