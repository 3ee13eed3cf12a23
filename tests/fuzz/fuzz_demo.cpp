// Any bytes as a demo: the reader refuses them or hands back frames that
// the cursor walks to exactly the count it gave, with the clock never
// going back and only game keys; and the platform plays an accepted file
// (as timed, so no waiting) without fault, frame for frame as the reader
// counted (up to the first few hundred).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "platform/clock.h"
#include "platform/core/demo/file.h"
#include "platform/demo.h"
#include "platform/keyboard.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DemoReading reading;
  std::string error;
  if (!ReadDemo(bytes, reading, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (reading.frames < 0 || reading.frames > kDemoMaxFrames) std::abort();
  DemoCursor cursor;
  StartDemoCursor(cursor, bytes, reading);
  DemoFrame frame;
  int64_t frames = 0, last = 0;
  for (int64_t c : reading.header.start_up.clock) last = c;
  while (NextDemoFrame(cursor, frame)) {
    ++frames;
    if (frame.keys >= 256u || frame.saves.size() > size_t(kDemoMaxSaves)) std::abort();
    for (int64_t c : frame.clock) {
      if (c < last) std::abort();
      last = c;
    }
  }
  if (frames != reading.frames) std::abort();

  // The platform's side, for the first few hundred frames.
  FuzzSession session;
  const std::string path = session.Write("fuzz.demo", data, size);
  StopPlatform();
  if (!PlayDemo(path.c_str(), true, true, error)) std::abort();
  StartPlatform();
  // The player agrees with the reader: as many frames as it counted.
  constexpr int kPlayed = 300;
  signed char keys[256];
  int played = 0;
  for (; played <= kPlayed && PumpMessages() == 0; ++played) {
    ReadKeyboard(keys);
    for (int k = 0; k < 4; ++k) NowMs();
  }
  if (played != (reading.frames > kPlayed ? kPlayed + 1 : reading.frames)) std::abort();
  return 0;
}
