// Glyphs from IPAGothic (or any fixed-pitch face with Japanese glyphs),
// found through fontconfig and rendered 1-bit by FreeType.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <string>

#include "glyph_source.h"

namespace {
FT_Library library = nullptr;
FT_Face face = nullptr;
bool font_tried = false;

std::string FindFontFile() {
  if (!FcInit()) return {};
  std::string file;
  // The preferred face first, then any monospace face that covers Japanese.
  for (const char* pattern_text : {"IPAGothic", "monospace:lang=ja"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    FcCharSet* charset = nullptr;
    bool japanese = false;
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch)
      japanese = FcCharSetHasChar(charset, 0x30A2) && FcCharSetHasChar(charset, 0x6301);
    if (match && japanese && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!file.empty()) break;
  }
  // Fontconfig is needed only to find the file: give back all it holds.
  FcFini();
  return file;
}
}  // namespace

bool OpenGlyphSource() {
  if (font_tried) return face != nullptr;
  font_tried = true;
  std::string file = FindFontFile();
  if (file.empty() || FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, file.c_str(), 0, &face) != 0) {
    std::fprintf(stderr,
                 "ヴェルミナサーガ: no Japanese fixed-pitch font found; text is not drawn. "
                 "Install the package fonts-ipafont-gothic.\n");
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
