// Text in the game's fixed-pitch Japanese face: 1-bit glyphs from the glyph
// source, cached per size and character as runs of ink.
#include "platform/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/draw/draw_list.h"
#include "glyph_source.h"
#include "platform/core/draw/raster.h"
#include "text_internal.h"

namespace {
struct Glyph {
  int left = 0, top = 0;  // bitmap corner from the pen on the baseline
  bool half = false;      // advances half a full-width cell
  // The box of its ink in the bitmap: rows top..bottom - 1, columns
  // left..right - 1 (empty when it has no ink).
  int ink_top = 0, ink_bottom = 0, ink_left = 0, ink_right = 0;
  struct Run {
    int16_t row, begin, end;  // ink from begin to end - 1 in the bitmap row
  };
  std::vector<Run> runs;
};

struct SizedFont {
  int ascent = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
};

bool font_open = false;
bool font_tried = false;
int text_size = 16;
std::map<int, SizedFont> fonts;
int glyphs_made = 0;
LabelWatcher label_watcher = nullptr;

SizedFont& FontFor(int size) {
  auto it = fonts.find(size);
  if (it != fonts.end()) return it->second;
  SizedFont& font = fonts[size];
  font.ascent = GlyphAscent(size);
  return font;
}

const Glyph& GlyphFor(SizedFont& font, int size, char32_t code) {
  auto it = font.glyphs.find(code);
  if (it != font.glyphs.end()) return it->second;
  Glyph& glyph = font.glyphs[code];
  ++glyphs_made;
  GlyphBitmap bitmap;
  if (!RasteriseGlyph(size, code, bitmap)) return glyph;
  glyph.half = bitmap.half;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  // Kept as runs of ink, so drawing is a few fills per row.
  auto ink = [&](int r, int c) { return bitmap.ink[size_t(r) * bitmap.width + c]; };
  for (int r = 0; r < bitmap.rows; ++r) {
    for (int c = 0; c < bitmap.width;) {
      if (!ink(r, c)) {
        ++c;
        continue;
      }
      int begin = c;
      while (c < bitmap.width && ink(r, c)) ++c;
      glyph.runs.push_back({int16_t(r), int16_t(begin), int16_t(c)});
    }
  }
  if (!glyph.runs.empty()) {
    glyph.ink_top = glyph.runs.front().row;
    glyph.ink_bottom = glyph.runs.back().row + 1;
    glyph.ink_left = bitmap.width, glyph.ink_right = 0;
    for (const Glyph::Run& run : glyph.runs) {
      glyph.ink_left = std::min<int>(glyph.ink_left, run.begin);
      glyph.ink_right = std::max<int>(glyph.ink_right, run.end);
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

bool OpenFont() {
  if (!font_tried) font_open = OpenGlyphSource();
  font_tried = true;
  return font_open;
}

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
  if (label_watcher) label_watcher(x, y, text, text_size);
  RecordLabel(x, y, text, uint32_t(colour) & 0xFFFFFFu, text_size);
  return 0;
}

int LabelWidth(const char* text) { return text ? TextAdvance(text) : 0; }

void WatchLabels(LabelWatcher watcher) { label_watcher = watcher; }

std::string MissingGlyphs(const char* text) {
  std::string missing;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    const unsigned char* start = s;
    const char32_t code = NextCodePoint(s);
    if (code != U' ' && !HasGlyph(code)) missing.append(reinterpret_cast<const char*>(start), size_t(s - start));
  }
  return missing;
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
      const int x0 = std::max(clip.left, pen + glyph.left + run.begin);
      const int x1 = std::min(clip.right, pen + glyph.left + run.end);
      if (py >= clip.top && py < clip.bottom && x0 < x1) MixRun(py, x0, x1, ink, 255);
    }
    pen += glyph.half ? half_cell : 2 * half_cell;
  }
}

bool LabelBox(int x, int y, const char* text, size_t length, int size, ScreenBox& box) {
  if (!OpenFont()) return false;
  SizedFont& font = FontFor(size);
  const int half_cell = size / 2;
  int64_t pen = x;
  const int64_t baseline = int64_t(y) + font.ascent;
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = s + length;
  while (s < end) {
    const Glyph& glyph = GlyphFor(font, size, NextCodePoint(s));
    if (!glyph.runs.empty()) {
      left = std::min(left, pen + glyph.left + glyph.ink_left);
      right = std::max(right, pen + glyph.left + glyph.ink_right);
      top = std::min(top, baseline - glyph.top + glyph.ink_top);
      bottom = std::max(bottom, baseline - glyph.top + glyph.ink_bottom);
    }
    pen += glyph.half ? half_cell : 2 * half_cell;
  }
  if (left >= right || top >= bottom || right <= 0 || bottom <= 0 || left >= kScreenW || top >= kScreenH)
    return false;
  box = {int(std::max<int64_t>(left, 0)), int(std::max<int64_t>(top, 0)), int(std::min<int64_t>(right, kScreenW)),
         int(std::min<int64_t>(bottom, kScreenH))};
  return true;
}

int DrawLabelF(int x, int y, int colour, const char* format, ...) {
  if (!format) return 0;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // The menus draw their entries every frame as "%s" or as formats with
  // nothing to convert: those are drawn as they stand, without formatting
  // them again (a still screen's largest cost after its music). Anything
  // the buffer would cut short still goes through the formatting.
  const char* text = format;
  if (std::strcmp(format, "%s") == 0) text = va_arg(args, const char*);
  else if (std::strchr(format, '%')) text = nullptr;
  if (!text || strnlen(text, sizeof buffer) == sizeof buffer) {
    va_end(args);
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    text = buffer;
  }
  va_end(args);
  return DrawLabel(x, y, text, colour, 0);
}
