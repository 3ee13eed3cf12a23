#include "raster.h"

#include <algorithm>
#include <iterator>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

uint32_t back_buffer[kScreenW * kScreenH];
int blend_mode = 0;
int blend_parameter = 0;
ScreenBox clip{0, 0, kScreenW, kScreenH};

// Built for several instruction sets where the compiler can (GCC); the
// best the processor has is picked at load (an ELF loader feature).
#if defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define MULTI_ISA __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define MULTI_ISA
#endif

MULTI_ISA
void CopyRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i] & 0xFFFFFFu;
}

namespace {
// The red and blue channels are worked on together in one word.
inline uint32_t AlphaPixel(uint32_t s, uint32_t d, uint32_t ua, uint32_t na) {
  uint32_t rb = (s & 0xFF00FFu) * ua + (d & 0xFF00FFu) * na + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t g = ((s >> 8) & 0xFFu) * ua + ((d >> 8) & 0xFFu) * na + 0x80u;
  g = (g + (g >> 8)) >> 8;
  return rb | (g << 8);
}

inline uint32_t AddPixel(uint32_t s, uint32_t d, uint32_t ua) {
  uint32_t srb = (s & 0xFF00FFu) * ua + 0x800080u;
  srb = ((srb + ((srb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t sg = ((s >> 8) & 0xFFu) * ua + 0x80u;
  sg = ((sg + (sg >> 8)) >> 8) << 8;
  uint32_t rb = (d & 0xFF00FFu) + srb;
  uint32_t g = (d & 0xFF00u) + sg;
  uint32_t over_rb = rb & 0x1000100u, over_g = g & 0x10000u;
  rb = (rb | (over_rb - (over_rb >> 8))) & 0xFF00FFu;
  g = (g | (over_g - (over_g >> 8))) & 0xFF00u;
  return rb | g;
}

#ifdef __wasm_simd128__
// WebAssembly's vectors are 128 bits (the native loops above run 256 bits
// wide where the processor can), so there the loops go four pixels at a
// time with each channel in a 16-bit lane: products of bytes need no
// masking, and a factor of 0 in the top byte's lane keeps it 0.
v128_t Strength(int a) { return wasm_i32x4_splat(a * 0x010101); }

// Div255 in every 16-bit lane.
v128_t Div255Lanes(v128_t x) {
  x = wasm_i16x8_add(x, wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(x, wasm_u16x8_shr(x, 8)), 8);
}

// The pixels it did: all but the last n % 4.
int AlphaRun4(uint32_t* dst, const uint32_t* rgb, int n, int a) {
  const v128_t sa = Strength(a), da = Strength(255 - a);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const v128_t s = wasm_v128_load(rgb + i), d = wasm_v128_load(dst + i);
    const v128_t low = wasm_i16x8_add(wasm_u16x8_extmul_low_u8x16(s, sa), wasm_u16x8_extmul_low_u8x16(d, da));
    const v128_t high = wasm_i16x8_add(wasm_u16x8_extmul_high_u8x16(s, sa), wasm_u16x8_extmul_high_u8x16(d, da));
    wasm_v128_store(dst + i, wasm_u8x16_narrow_i16x8(Div255Lanes(low), Div255Lanes(high)));
  }
  return i;
}

int AddRun4(uint32_t* dst, const uint32_t* rgb, int n, int a) {
  int i = 0;
  if (a == 255) {
    // At full strength each channel is added as it is.
    const v128_t colour = wasm_i32x4_splat(0xFFFFFF);
    for (; i + 4 <= n; i += 4)
      wasm_v128_store(dst + i, wasm_u8x16_add_sat(wasm_v128_load(dst + i), wasm_v128_and(wasm_v128_load(rgb + i), colour)));
    return i;
  }
  const v128_t sa = Strength(a);
  for (; i + 4 <= n; i += 4) {
    const v128_t s = wasm_v128_load(rgb + i);
    const v128_t added = wasm_u8x16_narrow_i16x8(Div255Lanes(wasm_u16x8_extmul_low_u8x16(s, sa)),
                                                 Div255Lanes(wasm_u16x8_extmul_high_u8x16(s, sa)));
    wasm_v128_store(dst + i, wasm_u8x16_add_sat(wasm_v128_load(dst + i), added));
  }
  return i;
}
#endif
}  // namespace

MULTI_ISA
void AlphaRun(uint32_t* __restrict dst, const uint32_t* __restrict rgb, int n, int a) {
  const uint32_t na = 255u - uint32_t(a), ua = uint32_t(a);
  int i = 0;
#ifdef __wasm_simd128__
  i = AlphaRun4(dst, rgb, n, a);
#endif
  for (; i < n; ++i) dst[i] = AlphaPixel(rgb[i], dst[i], ua, na);
}

MULTI_ISA
void AddRun(uint32_t* __restrict dst, const uint32_t* __restrict rgb, int n, int a) {
  int i = 0;
#ifdef __wasm_simd128__
  i = AddRun4(dst, rgb, n, a);
#endif
  for (; i < n; ++i) dst[i] = AddPixel(rgb[i], dst[i], uint32_t(a));
}

void MixRun(int y, int x0, int x1, uint32_t colour, int alpha) {
  uint32_t* row = back_buffer + y * kScreenW;
  if (blend_mode == 0 && alpha >= 255) {
    std::fill(row + x0, row + x1, colour);
    return;
  }
  for (int x = x0; x < x1; ++x) MixPixel(row[x], colour, alpha);
}

void RasterRect(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  auto fill = [&](int l, int t, int r, int b) {
    l = std::max(l, clip.left), t = std::max(t, clip.top);
    r = std::min(r, clip.right), b = std::min(b, clip.bottom);
    for (int y = t; y < b; ++y)
      if (l < r) MixRun(y, l, r, colour, 255);
  };
  if (filled) {
    fill(left, top, right, bottom);
  } else if (left < right && top < bottom) {
    fill(left, top, right, top + 1);
    if (bottom - 1 > top) fill(left, bottom - 1, right, bottom);
    fill(left, top + 1, left + 1, bottom - 1);
    if (right - 1 > left) fill(right - 1, top + 1, right, bottom - 1);
  }
}
