// A 5 x 7 pixel font of our own for the labels of the contact sheet:
// lower-case letters, digits and the few signs that file names use.
#pragma once
#include <string>

#include "raster.h"

namespace art {

// Draws text with its top-left corner at (x, y), each font pixel a
// scale x scale block; returns the width drawn.
int DrawTinyText(Image& img, int x, int y, const std::string& text, Rgb colour, int scale);
int TinyTextWidth(const std::string& text, int scale);

}  // namespace art
