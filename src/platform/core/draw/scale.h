// Showing the 800 x 600 back buffer on a larger (or smaller) screen: the
// picture keeps its proportions, grows by a whole multiple wherever one
// fits, nearest-neighbour so the pixel art stays sharp, with black bars
// around it. Plain pixel code, shared by the window and the benchmarks.
#pragma once
#include <cstdint>

// Where the picture lands in an output of out_w x out_h pixels.
struct PictureFit {
  int x, y, w, h;
};
PictureFit FitPicture(int out_w, int out_h);

// Writes the scaled picture (pixels 0x00RRGGBB, 800 x 600) at FitPicture's
// place and, with bars, black everywhere else. pitch is in pixels. An
// output that still holds its bars from the last frame can skip them: at
// 3840 x 2160 they are nearly half of the bytes.
void ScalePicture(const uint32_t* pixels, uint32_t* out, int out_w, int out_h, int pitch, bool bars = true);
