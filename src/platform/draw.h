// Images and drawing into the 800 x 600 back buffer. Handles are plain ints:
// 0 or more when valid, -1 after a failed load. Every draw is clipped to the
// window and an invalid handle draws nothing and gives -1.
#pragma once

enum { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2 };

// Key colour for images loaded from now on (exact match is transparent).
int SetColourKey(int red, int green, int blue);
// Path uses '\' between folder and file, as the asset lists do.
int LoadSprite(const char* path, int option);
// Cuts count cells row by row; writes count handles (all -1 on failure).
int LoadSpriteSheet(const char* path, int count, int columns, int rows, int cell_width,
                    int cell_height, int* handles, int option);

// Top-left corner at (x, y), own size.
int DrawSprite(int x, int y, int image, int transparent);
// Centre on (x, y), scaled and turned (radians, positive = clockwise on
// screen) about the centre; mirrored flips left-right before turning.
int DrawSpriteRotated(int x, int y, double scale, double angle, int image, int transparent,
                      int mirrored);
// Like DrawSpriteRotated but the image point (pivot_x, pivot_y) lands on (x, y).
int DrawSpritePivot(int x, int y, int pivot_x, int pivot_y, double scale, double angle, int image,
                    int transparent, int mirrored);
// Separate x and y scales about the pivot; with pivot (0, 0) and angle 0 the
// image fills x_scale * w by y_scale * h from (x, y).
int DrawSpriteStretch(int x, int y, int pivot_x, int pivot_y, double x_scale, double y_scale,
                      double angle, int image, int transparent, int mirrored);
// Fills min(x1,x2)..max(x1,x2)-1 by min(y1,y2)..max(y1,y2)-1; filled 0 draws the outline.
int DrawRect(int x1, int y1, int x2, int y2, int colour, int filled);
// Mixing for every later image, rectangle and text: none, alpha or additive,
// parameter clamped to 0..255.
int SetBlend(int mode, int parameter);
