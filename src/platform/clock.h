// Time and chance, the only sources the game has of either.
#pragma once

#include <cstdint>

// A moment on the millisecond clock. 64 bits: the clock would take 292
// million years to wrap, so a game left running for weeks still compares
// every timer with plain subtraction.
using Tick = int64_t;

// Milliseconds since the platform started; never negative, never wrapping,
// never going backwards.
Tick NowMs();
// Uniform whole number 0..max: the upper 32 bits of r * (max + 1) for the
// next 32-bit output r. The generator is seeded once by StartPlatform.
int RandomInt(int max);
