/*
 * Fits the 800×600 picture into an output area of any size and copies it there. FitPicture picks a
 * centred rectangle: a whole-number enlargement when one fits, otherwise a proportional shrink.
 * ScalePicture then fills that rectangle from the source rows and can black out the bars around
 * it. The pitch counts pixels per output row.
 */
#include "scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster.h"

namespace {
// One source row, each pixel K times (fixed K lets the compiler unroll).
template <int K>
void Widen(const uint32_t* src, uint32_t* d) {
  for (int u = 0; u < kScreenW; ++u, d += K)
    for (int k = 0; k < K; ++k) d[k] = src[u];
}
}  // namespace

PictureFit FitPicture(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return {0, 0, 0, 0};
  // At 1920×1080, whole = min(2, 1) = 1, giving 800×600 at (560, 240). At 640×600, whole is 0 and
  // the width binds, giving 640×480 at (0, 60).
  const int whole = std::min(out_w / kScreenW, out_h / kScreenH);
  int w, h;
  if (whole >= 1) {
    w = kScreenW * whole;
    h = kScreenH * whole;
  } else if (int64_t(out_w) * kScreenH <= int64_t(out_h) * kScreenW) {
    // Smaller than the picture: shrink to fit, proportions kept.
    w = out_w;
    h = std::max(1, int(int64_t(out_w) * kScreenH / kScreenW));
  } else {
    h = out_h;
    w = std::max(1, int(int64_t(out_h) * kScreenW / kScreenH));
  }
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

void ScalePicture(const uint32_t* pixels, uint32_t* out, int out_w, int out_h, int pitch, bool bars) {
  const PictureFit fit = FitPicture(out_w, out_h);
  auto row = [&](int y) { return out + size_t(y) * size_t(pitch); };
  const int right = out_w - fit.x - fit.w;
  // Without bars, pixels outside the rectangle keep whatever the output held.
  if (bars) {
    for (int y = 0; y < fit.y; ++y) std::memset(row(y), 0, size_t(out_w) * 4);
    for (int y = fit.y + fit.h; y < out_h; ++y) std::memset(row(y), 0, size_t(out_w) * 4);
    for (int y = fit.y; y < fit.y + fit.h; ++y) {
      std::memset(row(y), 0, size_t(fit.x) * 4);
      std::memset(row(y) + fit.x + fit.w, 0, size_t(right) * 4);
    }
  }
  if (fit.w == 0) return;

  const int whole = fit.w / kScreenW;
  // FitPicture makes the width 800 × whole whenever whole ≥ 1, so this path takes every
  // enlargement; a shrink has whole 0.
  if (whole >= 1 && fit.w == kScreenW * whole) {
    // A whole multiple: widen each source row once, then copy it down.
    for (int v = 0; v < kScreenH; ++v) {
      const int y0 = fit.y + v * whole;
      uint32_t* dst = row(y0) + fit.x;
      const uint32_t* src = pixels + size_t(v) * kScreenW;
      uint32_t* d = dst;
      switch (whole) {
        case 1: std::memcpy(d, src, kScreenW * 4); break;
        case 2: Widen<2>(src, d); break;
        case 3: Widen<3>(src, d); break;
        case 4: Widen<4>(src, d); break;
        default:
          for (int u = 0; u < kScreenW; ++u, d += whole) std::fill_n(d, whole, src[u]);
      }
      // Each source row becomes a whole × whole block of output rows.
      for (int k = 1; k < whole; ++k) std::memcpy(row(y0 + k) + fit.x, dst, size_t(fit.w) * 4);
    }
    return;
  }
  // Shrinking onto a small screen: each output pixel takes the source pixel
  // its centre falls on.
  std::vector<int> column(size_t(fit.w));
  // The column for output pixel i is (2i + 1)·800 / (2·fit.w). At width 640, i = 0 gives 0 and i =
  // 639 gives 799.
  for (int i = 0; i < fit.w; ++i) column[size_t(i)] = int((int64_t(i) * 2 + 1) * kScreenW / (2 * int64_t(fit.w)));
  for (int j = 0; j < fit.h; ++j) {
    uint32_t* dst = row(fit.y + j) + fit.x;
    const uint32_t* src = pixels + size_t((int64_t(j) * 2 + 1) * kScreenH / (2 * int64_t(fit.h))) * kScreenW;
    for (int i = 0; i < fit.w; ++i) dst[i] = src[column[size_t(i)]];
  }
}
