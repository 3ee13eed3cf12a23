// What the window's start and stop tell the clock and keyboard operations.
#pragma once
#include <cstdint>

// Between StartPlatform and StopPlatform: before and after, the clock reads
// 0 and no key is down.
bool PlatformStarted();
// StartPlatform: the random numbers start again from this seed.
void SeedRandom(uint64_t seed);
