// Where the 1-bit glyphs of the game's face come from: FreeType over the
// installed font in the native builds, a file baked from that same font for
// the browser build. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

struct GlyphBitmap {
  int left = 0, top = 0;  // bitmap corner from the pen on the baseline
  bool half = false;      // advances half a full-width cell
  int width = 0, rows = 0;
  std::vector<uint8_t> ink;  // width * rows, 1 where there is ink
};

// Opens the face once (and says why not, if it cannot). False when there is none.
bool OpenGlyphSource();
// Pixels from the top of a line of the given height down to the baseline.
int GlyphAscent(int size);
// Whether the face has a glyph of its own for code (not its stand-in box).
bool HasGlyph(char32_t code);
// The glyph of code at the size; false when the face has none.
bool RasteriseGlyph(int size, char32_t code, GlyphBitmap& out);
