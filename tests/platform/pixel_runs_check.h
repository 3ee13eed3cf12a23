// The run routines of the back buffer (copy, alpha and additive mixing of a
// row of opaque pixels) against the mixing rules worked out channel by
// channel: every strength with every pair of channel values, and short runs
// at every start and length, so that each vector body and its tail are met.
// Shared by the native test and the browser build's check.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/draw/raster.h"

namespace pixel_runs_check {
inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 255; }

inline uint32_t Expected(int mode, uint32_t s, uint32_t d, int a) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int sc = int(Channel(s, shift)), dc = int(Channel(d, shift));
    int c = sc;
    if (mode == 1) c = Div255(sc * a + dc * (255 - a));
    if (mode == 2) c = std::min(255, dc + Div255(sc * a));
    out |= uint32_t(c) << shift;
  }
  return out;
}

inline void Run(int mode, uint32_t* dst, const uint32_t* src, int n, int a) {
  if (mode == 0) CopyRun(dst, src, n);
  if (mode == 1) AlphaRun(dst, src, n, a);
  if (mode == 2) AddRun(dst, src, n, a);
}

// The first mismatch, or "" when every pixel is as the rules say.
inline std::string Mismatch() {
  const char* names[] = {"copy", "alpha", "add"};
  char text[160];
  // All 65536 pairs of source and back-buffer values in the blue channel;
  // green and red get them shuffled. The source's top byte (its opacity)
  // varies and must not show; the back buffer's is 0.
  std::vector<uint32_t> src(65536), dst(65536);
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint32_t s = i & 255, d = i >> 8;
    src[i] = (i * 37 & 255) << 24 | ((s * 7 + 3) & 255) << 16 | (255 - s) << 8 | s;
    dst[i] = ((d * 11 + 5) & 255) << 16 | (255 - d) << 8 | d;
  }
  std::vector<uint32_t> out(dst.size());
  for (int mode = 0; mode < 3; ++mode) {
    for (int a = 0; a <= 255; ++a) {
      out = dst;
      Run(mode, out.data(), src.data(), int(out.size()), a);
      for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t want = Expected(mode, src[i], dst[i], a);
        if (out[i] != want) {
          std::snprintf(text, sizeof text, "%s at %d: source %08X over %06X gave %08X, not %06X", names[mode], a,
                        unsigned(src[i]), unsigned(dst[i]), unsigned(out[i]), unsigned(want));
          return text;
        }
      }
      if (mode == 0) break;  // a copy has no strength
    }
  }
  // Short runs: every start within a vector and every length up to three
  // vectors, the pixels around them untouched.
  for (int mode = 0; mode < 3; ++mode) {
    for (int a : {0, 1, 128, 200, 254, 255}) {
      for (int start = 0; start < 4; ++start) {
        for (int n = 0; n <= 13; ++n) {
          std::vector<uint32_t> row(dst.begin() + 1000, dst.begin() + 1020);
          const std::vector<uint32_t> before = row;
          Run(mode, row.data() + start, src.data() + 3000 + start, n, a);
          for (int i = 0; i < int(row.size()); ++i) {
            const bool inside = i >= start && i < start + n;
            const uint32_t want = inside ? Expected(mode, src[size_t(3000 + i)], before[size_t(i)], a) : before[size_t(i)];
            if (row[size_t(i)] != want) {
              std::snprintf(text, sizeof text, "%s at %d, run of %d from %d: pixel %d gave %08X, not %06X",
                            names[mode], a, n, start, i, unsigned(row[size_t(i)]), unsigned(want));
              return text;
            }
          }
        }
      }
    }
  }
  return "";
}
}  // namespace pixel_runs_check
