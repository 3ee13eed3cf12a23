// Any bytes as a sound file: loading gives a handle or -1, and a loaded
// sound plays looped and once, to its end and round again, without
// touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_files.h"
#include "platform/headless/controls.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSession session;
  int clip = LoadClip(session.Write("f.mp3", data, size).c_str(), 3, -1);
  if (clip >= 0) {
    PlayClip(clip, kPlayLoop, 1);
    PlayClip(clip, kPlayBackground, 1);
    HeadlessAdvanceMs(50);
    // A loop never ends by itself, however short the sound.
    if (IsClipPlaying(clip) != 1) std::abort();
    StopClip(clip);
  }
  return 0;
}
