// Pixel art kept as text: a header, a character-to-colour map and one grid
// of characters per cell. See docs/assets.md for the format.
#pragma once
#include <string>

#include "palette.h"
#include "raster.h"

namespace art {

struct SpriteSheet {
    std::string file;  // output file name, e.g. "yuusya.png"
    Image image;
    Rgb key = 0;
    int cell_width = 0, cell_height = 0;
};

// Reads a sprite source. Cells that the source does not draw stay key
// colour. Returns false with a message naming the file and line on error.
bool LoadSpriteText(const std::string& path, const Palette& palette, SpriteSheet& sheet, std::string& error);

}  // namespace art
