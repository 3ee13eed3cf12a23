// The drawing operations of draw.h: each draw goes on the frame's list
// (draw_list), to be rastered into the back buffer when the frame is shown.
// Loading the images and the colour key are the image table's (images.cpp).
#include "platform/draw.h"

#include <algorithm>
#include <cstdint>

#include "draw_list.h"
#include "images.h"
#include "raster.h"

int SetBlend(int mode, int parameter) {
  blend_mode = (mode == kBlendAlpha || mode == kBlendAdd) ? mode : kBlendNone;
  blend_parameter = std::clamp(parameter, 0, 255);
  return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, int colour, int filled) {
  RecordRect(x1, y1, x2, y2, uint32_t(colour) & 0xFFFFFFu, filled);
  return 0;
}

// A draw that puts no pixel on the screen is left out of the frame's list,
// so a scene that goes on moving what it cannot show (a troop walked off
// past the edge) still makes a still screen.
int DrawSprite(int x, int y, int handle, int transparent) {
  const Image* image = FindImage(handle);
  if (!image) return -1;
  if (int64_t(x) < kScreenW && int64_t(y) < kScreenH && int64_t(x) + image->width > 0 &&
      int64_t(y) + image->height > 0)
    RecordSprite(x, y, handle, transparent);
  return 0;
}

namespace {
int DrawMapped(double x, double y, double px, double py, double sx, double sy, double angle,
               int handle, int transparent, int mirrored) {
  const Image* image = FindImage(handle);
  if (!image || sx == 0 || sy == 0) return -1;
  ScreenBox box;
  if (MappedScreenBox(x, y, px, py, sx, sy, angle, *image, mirrored, box))
    RecordMapped(x, y, px, py, sx, sy, angle, handle, transparent, mirrored);
  return 0;
}
}  // namespace

int DrawSpriteRotated(int x, int y, double scale, double angle, int handle, int transparent,
                      int mirrored) {
  const Image* image = FindImage(handle);
  if (!image) return -1;
  return DrawMapped(x, y, image->width / 2.0, image->height / 2.0, scale, scale, angle, handle,
                    transparent, mirrored);
}

int DrawSpritePivot(int x, int y, int pivot_x, int pivot_y, double scale, double angle, int handle,
                    int transparent, int mirrored) {
  return DrawMapped(x, y, pivot_x, pivot_y, scale, scale, angle, handle, transparent, mirrored);
}

int DrawSpriteStretch(int x, int y, int pivot_x, int pivot_y, double x_scale, double y_scale,
                      double angle, int handle, int transparent, int mirrored) {
  return DrawMapped(x, y, pivot_x, pivot_y, x_scale, y_scale, angle, handle, transparent, mirrored);
}
