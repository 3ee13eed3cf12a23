// Any bytes as a demo: the reader refuses them or hands back frames that
// the cursor walks to exactly the count it gave, with the clock never
// going back and only game keys; and the platform plays an accepted file
// (as timed, so no waiting) without fault.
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
  signed char keys[256];
  for (int i = 0; i < 300 && PumpMessages() == 0; ++i) {
    ReadKeyboard(keys);
    for (int k = 0; k < 4; ++k) NowMs();
  }
  return 0;
}
