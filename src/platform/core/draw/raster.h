// The back buffer and the pixel mixing rules shared by images, rectangles
// and text. Internal to the platform layer.
#pragma once
#include <cstdint>

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// 0x00RRGGBB, row after row.
extern uint32_t back_buffer[kScreenW * kScreenH];
extern int blend_mode;
extern int blend_parameter;

// The part of the back buffer the raster routines may write: the whole
// screen, or while a frame is redrawn only where it changed, one of the
// boxes it changed in. Every pixel is worked out alone, so a pixel drawn
// within a box comes out as it would in a whole-screen draw.
struct ScreenBox {
  int left, top, right, bottom;  // right and bottom exclusive
};
extern ScreenBox clip;

inline uint32_t Rgb(int r, int g, int b) {
  return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline int Div255(int x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Mixes one pixel of colour src (0x00RRGGBB) with opacity alpha (0..255)
// into dst under the blend mode in force.
inline void MixPixel(uint32_t& dst, uint32_t src, int alpha) {
  int a = alpha;
  if (blend_mode == 0) {
    if (a >= 255) {
      dst = src & 0xFFFFFFu;
      return;
    }
  } else {
    a = Div255(a * blend_parameter);
  }
  if (a <= 0) return;
  int sr = (src >> 16) & 255, sg = (src >> 8) & 255, sb = src & 255;
  int dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255;
  if (blend_mode == 2) {
    dr += Div255(sr * a);
    dg += Div255(sg * a);
    db += Div255(sb * a);
    dst = Rgb(dr > 255 ? 255 : dr, dg > 255 ? 255 : dg, db > 255 ? 255 : db);
    return;
  }
  int na = 255 - a;
  dst = Rgb(Div255(sr * a + dr * na), Div255(sg * a + dg * na), Div255(sb * a + db * na));
}

// Runs of opaque pixels (their top byte is ignored), n pixels from dst.
// A plain copy, the top byte cleared as the back buffer has it.
void CopyRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n);
// Alpha mixing at a fixed opacity a, with the same rounding as MixPixel.
void AlphaRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, int a);
// Additive mixing at a fixed strength a, each channel capped at 255.
void AddRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, int a);

// Mixes a run of one colour: pixels x0..x1-1 of row y, already clipped.
void MixRun(int y, int x0, int x1, uint32_t colour, int alpha);
