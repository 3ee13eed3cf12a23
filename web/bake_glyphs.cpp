// Build-time tool for the browser build: renders, with the native glyph
// source (FreeType over the installed face), every character that the given
// game sources hold and every character of the given catalogues'
// translations (PO files, *.po), plus printable ASCII, at every size the
// sources pass to SetTextSize (and the start size 16), into the glyphs.bin
// that glyph_baked.cpp reads.
//   bake_glyphs OUT.bin SOURCE|CATALOGUE...
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text/glyph_source.h"

namespace {
void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Every code point above ASCII in UTF-8 text.
void CollectCodePoints(const std::string& text, std::set<char32_t>& codes) {
  for (size_t i = 0; i < text.size();) {
    unsigned c = static_cast<unsigned char>(text[i]);
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t code = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    if (code >= 0x80) codes.insert(code);
    i += size_t(more) + 1;
  }
}

// A PO file's translations: each msgstr with the quoted lines that go on
// with it (its source texts are the game's own, already read).
std::string Translations(const std::string& po) {
  std::string out;
  std::istringstream lines(po);
  bool in_msgstr = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("msgstr", 0) == 0) in_msgstr = true;
    else if (line.empty() || line[0] != '"') in_msgstr = false;
    if (in_msgstr) out += line + '\n';
  }
  return out;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bake_glyphs OUT.bin SOURCE|CATALOGUE...\n");
    return 2;
  }
  std::set<char32_t> codes = {0xFFFD};
  for (char32_t c = 0x20; c < 0x7F; ++c) codes.insert(c);
  std::set<int> text_sizes = {16};
  const std::regex set_size(R"(SetTextSize\((\d+)\))");
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "bake_glyphs: cannot read %s\n", argv[i]);
      return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    if (EndsWith(argv[i], ".po")) {
      CollectCodePoints(Translations(s), codes);
      continue;
    }
    CollectCodePoints(s, codes);
    for (std::sregex_iterator m(s.begin(), s.end(), set_size), end; m != end; ++m)
      text_sizes.insert(std::stoi((*m)[1]));
  }
  if (!OpenGlyphSource()) return 1;

  std::string out = "VGLY";
  Put(out, uint32_t(text_sizes.size()), 4);
  for (int size : text_sizes) {
    std::vector<std::pair<char32_t, GlyphBitmap>> glyphs;
    for (char32_t code : codes) {
      GlyphBitmap glyph;
      if (RasteriseGlyph(size, code, glyph)) glyphs.emplace_back(code, std::move(glyph));
    }
    Put(out, uint32_t(size), 4);
    Put(out, uint32_t(GlyphAscent(size)), 4);
    Put(out, uint32_t(glyphs.size()), 4);
    for (const auto& [code, g] : glyphs) {
      Put(out, code, 4);
      Put(out, g.half ? 1 : 0, 1);
      Put(out, uint32_t(uint16_t(g.left)), 2);
      Put(out, uint32_t(uint16_t(g.top)), 2);
      Put(out, uint32_t(g.width), 2);
      Put(out, uint32_t(g.rows), 2);
      for (int r = 0; r < g.rows; ++r)
        for (int b = 0; b < (g.width + 7) / 8; ++b) {
          unsigned byte = 0;
          for (int bit = 0; bit < 8 && b * 8 + bit < g.width; ++bit)
            byte |= unsigned(g.ink[size_t(r) * g.width + b * 8 + bit]) << (7 - bit);
          out.push_back(char(byte));
        }
    }
  }
  std::ofstream file(argv[1], std::ios::binary);
  file.write(out.data(), std::streamsize(out.size()));
  std::printf("bake_glyphs: %zu characters at %zu sizes, %zu bytes\n", codes.size(), text_sizes.size(), out.size());
  return file ? 0 : 1;
}
