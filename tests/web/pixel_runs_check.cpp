// The pixel runs as the browser build compiles them (WebAssembly vectors),
// checked under node by scripts/test_web.sh: prints the first mismatch and
// fails, or prints "pixel runs: ok".
#include <cstdio>

#include "pixel_runs_check.h"

// raster.cpp's drawing entry points record into the frame's list, which
// this check leaves out.
void RecordClear() {}
void RecordRect(int, int, int, int, uint32_t, int) {}

int main() {
  const std::string mismatch = pixel_runs_check::Mismatch();
  std::printf("pixel runs: %s\n", mismatch.empty() ? "ok" : mismatch.c_str());
  return mismatch.empty() ? 0 : 1;
}
