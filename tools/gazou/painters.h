// The pictures that are drawn by code from a few parameters: the grass
// field, the forest with the castle, the panels and the sword's slash.
#pragma once
#include <utility>
#include <vector>

#include "palette.h"
#include "raster.h"

namespace art {

Image PaintGrass(const Palette& p);         // kusa1.png, 800 x 600, opaque
Image PaintForest(const Palette& p);        // mori3.png, 800 x 600, on white
Image PaintSlash(const Palette& p);         // attack_effect.png, 8 cells of 120 x 120

// A framed panel comes in two files: the frame, drawn opaque, and the
// background inside it, which the game may draw translucent or add again
// as a highlight. Both share one outline so they fit together.
struct PanelShape {
    int width, height;        // the file's size
    int left, top, right, bottom;  // the panel's outer edge inside the file (right/bottom exclusive)
    int corner;               // size of the cut corners
    bool heading_rule;        // a gold rule under a heading line
    int rule_y;
    bool icon_socket;         // a square socket at the left for a shop icon
};

// The shop icon's socket: the game centres the icon at (50, 105) of the
// screen, 45 pixels below the top of a row.
constexpr int kSocketCentreX = 50, kSocketCentreY = 45, kSocketSize = 72;
Image PaintPanelFrame(const Palette& p, const PanelShape& s, Rgb key);
Image PaintPanelBack(const Palette& p, const PanelShape& s, Rgb key);

// The application icon in each size (16 to 256 pixels square), from the
// hero's first walk cell and its colour key.
std::vector<std::pair<int, Image>> PaintIcons(const Palette& p, const Image& hero_cell, Rgb key);

}  // namespace art
