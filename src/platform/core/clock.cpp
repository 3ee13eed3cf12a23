// The clock and random numbers (platform/clock.h): the backend's clock and
// seed, or a demo's in their place.
#include <cstdint>

#include "backend.h"
#include "platform/clock.h"
#include "platform/core/demo/hooks.h"
#include "started.h"

namespace {
uint64_t random_state = 0;

// splitmix64: small, fast and uniform over its 64-bit outputs.
uint32_t NextRandom() {
  uint64_t z = (random_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((z ^ (z >> 31)) >> 32);
}
}  // namespace

void SeedRandom(uint64_t seed) { random_state = seed; }

Tick NowMs() { return PlatformStarted() ? DemoClock(BackendMs()) : 0; }

int RandomInt(int max) {
  if (max < 0) return 0;
  return int((uint64_t(NextRandom()) * (uint64_t(max) + 1)) >> 32);
}
