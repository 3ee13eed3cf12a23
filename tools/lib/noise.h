// Seeded noise for the painters. Everything is integer hashing, so a given
// seed paints the same picture on every run and every machine.
#pragma once
#include <cstdint>

namespace art {

// A well-mixed 32-bit hash of a position and a seed.
inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint64_t h = (std::uint64_t(x) * 0x9E3779B97F4A7C15ULL) ^ (std::uint64_t(y) * 0xC2B2AE3D27D4EB4FULL) ^
                      (std::uint64_t(seed) * 0x165667B19E3779F9ULL);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBULL;
    h ^= h >> 32;
    return std::uint32_t(h);
}

// Smooth value noise in 0..255 with a lattice of `cell` pixels.
inline int ValueNoise(int x, int y, int cell, std::uint32_t seed) {
    const int gx = x / cell, gy = y / cell;
    const int fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    auto corner = [&](int i, int j) { return int(Hash(std::uint32_t(gx + i), std::uint32_t(gy + j), seed) & 255); };
    // Smoothstep weights keep the lattice from showing.
    auto ease = [](int t) { return (t * t * (768 - 2 * t)) >> 16; };
    const int wx = ease(fx), wy = ease(fy);
    const int top = corner(0, 0) * (256 - wx) + corner(1, 0) * wx;
    const int bottom = corner(0, 1) * (256 - wx) + corner(1, 1) * wx;
    return (top * (256 - wy) + bottom * wy) >> 16;
}

// A small sequential generator for scattering things (trees, flowers).
struct Dice {
    std::uint64_t state;
    explicit Dice(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint32_t Next() {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return std::uint32_t((z ^ (z >> 31)) >> 32);
    }
    // 0 .. n-1
    int Below(int n) { return int((std::uint64_t(Next()) * std::uint64_t(n)) >> 32); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
};

}  // namespace art
