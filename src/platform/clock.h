// Time and chance, the only sources the game has of either.
#pragma once

// Milliseconds since the platform started, kept to the low 31 bits: never
// negative, wraps to 0 after 2147483647 (about 24.9 days).
int NowMs();
// Uniform whole number 0..max: the upper 32 bits of r * (max + 1) for the
// next 32-bit output r. The generator is seeded once by StartPlatform.
int RandomInt(int max);
