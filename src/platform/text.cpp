// Text in IPAGothic (or any fixed-pitch face with Japanese glyphs), rendered
// 1-bit and cached per size and character. Where the face comes from is the
// system's business (font_face.h).
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw_list.h"
#include "font_face.h"
#include "raster.h"
#include "text_internal.h"

namespace {
struct Glyph {
  int left = 0, top = 0;  // bitmap corner from the pen on the baseline
  bool half = false;      // advances half a full-width cell
  struct Run {
    int16_t row, begin, end;  // ink from begin to end - 1 in the bitmap row
  };
  std::vector<Run> runs;
};

struct SizedFont {
  int ascent = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
};

FT_Library library = nullptr;
FT_Face face = nullptr;
bool font_tried = false;
int text_size = 16;
std::map<int, SizedFont> fonts;
int glyphs_made = 0;

}  // namespace

bool OpenFont() {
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

namespace {

SizedFont& FontFor(int size) {
  auto it = fonts.find(size);
  if (it != fonts.end()) return it->second;
  SizedFont& font = fonts[size];
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  // Ascent scaled so that ascent + descent fill exactly the character height.
  double asc = face->ascender, desc = -face->descender;
  font.ascent = asc + desc > 0 ? int(size * asc / (asc + desc) + 0.5) : size;
  return font;
}

const Glyph& GlyphFor(SizedFont& font, int size, char32_t code) {
  auto it = font.glyphs.find(code);
  if (it != font.glyphs.end()) return it->second;
  Glyph& glyph = font.glyphs[code];
  ++glyphs_made;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return glyph;
  // The advance decides the cell: half-width characters take half a cell.
  glyph.half = face->glyph->advance.x < size * 64 * 3 / 4;
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&face->glyph->outline, size * 64 / 40);  // weight about 600
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return glyph;
  const FT_Bitmap& bm = face->glyph->bitmap;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  // Kept as runs of ink, so drawing is a few fills per row.
  auto ink = [&](int r, int c) { return (bm.buffer[r * bm.pitch + (c >> 3)] >> (7 - (c & 7))) & 1; };
  for (int r = 0; r < int(bm.rows); ++r) {
    for (int c = 0; c < int(bm.width);) {
      if (!ink(r, c)) {
        ++c;
        continue;
      }
      int begin = c;
      while (c < int(bm.width) && ink(r, c)) ++c;
      glyph.runs.push_back({int16_t(r), int16_t(begin), int16_t(c)});
    }
  }
  return glyph;
}

// Next code point of UTF-8 text; bad bytes come out as U+FFFD one at a time.
char32_t NextCodePoint(const unsigned char*& s) {
  unsigned c = *s++;
  int more = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (c >= 0x80 && more == 0) return 0xFFFD;
  char32_t code = more == 0 ? c : c & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    if ((*s & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (*s++ & 0x3F);
  }
  return code;
}
}  // namespace

int TextAdvance(const char* text) {
  int units = 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    char32_t code = NextCodePoint(s);
    bool half = code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F);
    if (OpenFont()) half = GlyphFor(FontFor(text_size), text_size, code).half;
    units += half ? 1 : 2;
  }
  return units * text_size / 2;
}

void ReleaseFonts() {
  fonts.clear();
  text_size = 16;
}

int CurrentTextSize() { return text_size; }
int GlyphsMade() { return glyphs_made; }

int PrepareText(int size, const char* text) {
  if (!text || !OpenFont()) return 0;
  size = std::clamp(size, 1, 256);
  SizedFont& font = FontFor(size);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) GlyphFor(font, size, NextCodePoint(s));
  return 0;
}

int SetTextSize(int size) {
  text_size = size == -1 ? 16 : (size < 1 ? 1 : size > 256 ? 256 : size);
  return 0;
}

int DrawLabel(int x, int y, const char* text, int colour, int /*edge_colour*/) {
  if (!text || !*text) return 0;
  RecordLabel(x, y, text, uint32_t(colour) & 0xFFFFFFu, text_size);
  return 0;
}

void RasterLabel(int x, int y, const char* text, size_t length, uint32_t ink, int size) {
  if (!OpenFont()) return;
  SizedFont& font = FontFor(size);
  const int half_cell = size / 2;
  int pen = x;
  const int baseline = y + font.ascent;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = s + length;
  while (s < end) {
    const Glyph& glyph = GlyphFor(font, size, NextCodePoint(s));
    for (const Glyph::Run& run : glyph.runs) {
      const int py = baseline - glyph.top + run.row;
      const int x0 = std::max(0, pen + glyph.left + run.begin);
      const int x1 = std::min(kScreenW, pen + glyph.left + run.end);
      if (py >= 0 && py < kScreenH && x0 < x1) MixRun(py, x0, x1, ink, 255);
    }
    pen += glyph.half ? half_cell : 2 * half_cell;
  }
}

int DrawLabelF(int x, int y, int colour, const char* format, ...) {
  if (!format) return 0;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return DrawLabel(x, y, buffer, colour, 0);
}
