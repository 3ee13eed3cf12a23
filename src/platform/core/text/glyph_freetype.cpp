// Glyphs from IPAGothic (or any fixed-pitch face with Japanese glyphs),
// rendered 1-bit by FreeType. Where the face comes from is the host's
// business (font_face.h).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <string>

#include "font_face.h"
#include "glyph_source.h"

namespace {
FT_Library library = nullptr;
FT_Face face = nullptr;
bool font_tried = false;

}  // namespace

bool OpenGlyphSource() {
  if (font_tried) return face != nullptr;
  font_tried = true;
  if (FT_Init_FreeType(&library) != 0 || !OpenFontFace(library, &face)) {
    std::fprintf(stderr, "ヴェルミナサーガ: no Japanese fixed-pitch font found; text is not drawn. %s\n",
                 kFontAdvice);
    face = nullptr;
    return false;
  }
  return true;
}

int GlyphAscent(int size) {
  // Ascent scaled so that ascent + descent fill exactly the character height.
  double asc = face->ascender, desc = -face->descender;
  return asc + desc > 0 ? int(size * asc / (asc + desc) + 0.5) : size;
}

bool HasGlyph(char32_t code) { return OpenGlyphSource() && FT_Get_Char_Index(face, code) != 0; }

bool RasteriseGlyph(int size, char32_t code, GlyphBitmap& out) {
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  // The advance decides the cell: half-width characters take half a cell.
  out.half = face->glyph->advance.x < size * 64 * 3 / 4;
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&face->glyph->outline, size * 64 / 40);  // weight about 600
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return true;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.width = int(bm.width);
  out.rows = int(bm.rows);
  out.ink.resize(size_t(out.width) * out.rows);
  for (int r = 0; r < out.rows; ++r)
    for (int c = 0; c < out.width; ++c)
      out.ink[size_t(r) * out.width + c] = (bm.buffer[r * bm.pitch + (c >> 3)] >> (7 - (c & 7))) & 1;
  return true;
}
