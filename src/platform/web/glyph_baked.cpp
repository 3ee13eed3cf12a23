// Glyphs for the browser, where there is no FreeType: read from glyphs.bin,
// which the browser build's baker (web/bake_glyphs.cpp at the repository's
// top) made at build time from the same face with the same rendering as the
// native glyph source, for every character the game's texts hold and every
// size it sets.
//
// glyphs.bin, little-endian: "VGLY", u32 number of sizes; per size: i32
// size, i32 ascent, u32 number of glyphs; per glyph: u32 code point, u8 half,
// i16 left, i16 top, u16 width, u16 rows, then rows of (width + 7) / 8 bytes,
// leftmost pixel in the high bit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/text/glyph_source.h"

namespace {
const char kGlyphFile[] = "glyphs.bin";

// A glyph kept as the file holds it, eight pixels a byte (about 1400 glyphs
// in four sizes: 0.2 MB so, 1.4 MB at a byte a pixel), unpacked only when
// the text code first asks for it, which keeps it as runs of its own.
struct BakedGlyph {
  int16_t left = 0, top = 0;
  bool half = false;
  uint16_t width = 0, rows = 0;
  std::vector<uint8_t> bits;  // rows of (width + 7) / 8 bytes, high bit first
};

struct BakedSize {
  int ascent = 0;
  std::map<char32_t, BakedGlyph> glyphs;
};

std::map<int, BakedSize> sizes;
bool tried = false;
bool loaded = false;

struct Reader {
  FILE* file;
  bool ok = true;
  uint32_t U(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      int c = std::fgetc(file);
      if (c == EOF) ok = false;
      v |= uint32_t(c & 0xFF) << (8 * i);
    }
    return v;
  }
};

bool Load() {
  FILE* file = std::fopen(kGlyphFile, "rb");
  if (!file) return false;
  Reader in{file};
  char magic[4] = {};
  in.ok = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "VGLY", 4) == 0;
  const uint32_t size_count = in.ok ? in.U(4) : 0;
  for (uint32_t s = 0; s < size_count && in.ok && s < 256; ++s) {
    const int size = int(in.U(4));
    BakedSize& baked = sizes[size];
    baked.ascent = int(in.U(4));
    const uint32_t glyph_count = in.U(4);
    for (uint32_t g = 0; g < glyph_count && in.ok; ++g) {
      const char32_t code = in.U(4);
      BakedGlyph glyph;
      glyph.half = in.U(1) != 0;
      glyph.left = int16_t(in.U(2));
      glyph.top = int16_t(in.U(2));
      glyph.width = uint16_t(in.U(2));
      glyph.rows = uint16_t(in.U(2));
      if (glyph.width > 1024 || glyph.rows > 1024) in.ok = false;
      if (!in.ok) break;
      glyph.bits.resize(size_t((glyph.width + 7) / 8) * glyph.rows);
      for (uint8_t& byte : glyph.bits) byte = uint8_t(in.U(1));
      baked.glyphs[code] = std::move(glyph);
    }
  }
  std::fclose(file);
  if (!in.ok) sizes.clear();
  return in.ok && !sizes.empty();
}
}  // namespace

bool OpenGlyphSource() {
  if (!tried) {
    tried = true;
    loaded = Load();
    if (!loaded) std::fprintf(stderr, "ヴェルミナサーガ: %s is missing or damaged; text is not drawn.\n", kGlyphFile);
  }
  return loaded;
}

int GlyphAscent(int size) {
  auto it = sizes.find(size);
  // A size the game never sets: the nearest baked one, scaled.
  if (it == sizes.end()) {
    it = sizes.lower_bound(size);
    if (it == sizes.end()) --it;
    return (it->second.ascent * size + it->first / 2) / it->first;
  }
  return it->second.ascent;
}

bool HasGlyph(char32_t code) {
  if (!OpenGlyphSource()) return false;
  for (const auto& size : sizes)
    if (size.second.glyphs.count(code)) return true;
  return false;
}

bool RasteriseGlyph(int size, char32_t code, GlyphBitmap& out) {
  auto s = sizes.find(size);
  if (s == sizes.end()) return false;
  auto g = s->second.glyphs.find(code);
  if (g == s->second.glyphs.end()) return false;
  const BakedGlyph& glyph = g->second;
  out.half = glyph.half;
  out.left = glyph.left;
  out.top = glyph.top;
  out.width = glyph.width;
  out.rows = glyph.rows;
  out.ink.assign(size_t(glyph.width) * glyph.rows, 0);
  const int pitch = (glyph.width + 7) / 8;
  for (int r = 0; r < glyph.rows; ++r)
    for (int c = 0; c < glyph.width; ++c)
      out.ink[size_t(r) * glyph.width + c] = (glyph.bits[size_t(r) * pitch + c / 8] >> (7 - c % 8)) & 1;
  return true;
}
