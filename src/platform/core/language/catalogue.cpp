#include "catalogue.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr uint32_t kMagic = 0x950412de;

struct Reader {
  const unsigned char* bytes;
  size_t size;
  bool swapped;

  bool Word(uint64_t at, uint32_t& out) const {
    if (at + 4 > size) return false;
    uint32_t w;
    std::memcpy(&w, bytes + at, 4);
    out = swapped ? __builtin_bswap32(w) : w;
    return true;
  }
  // The string at entry i of the table at table: its bytes up to (not
  // including) the terminating NUL the format puts after each one.
  bool Text(uint32_t table, uint32_t i, std::string_view& out) const {
    uint32_t length, offset;
    if (!Word(uint64_t(table) + 8ull * i, length) || !Word(uint64_t(table) + 8ull * i + 4, offset)) return false;
    if (uint64_t(offset) + length >= size || bytes[uint64_t(offset) + length] != 0) return false;
    out = std::string_view(reinterpret_cast<const char*>(bytes) + offset, length);
    return true;
  }
};
}  // namespace

bool ReadCatalogue(const unsigned char* bytes, size_t size, Catalogue& out, std::string& why) {
  out.clear();
  uint32_t magic = 0;
  if (size >= 4) std::memcpy(&magic, bytes, 4);
  if (size < 20 || (magic != kMagic && magic != __builtin_bswap32(kMagic))) {
    why = "not a compiled catalogue";
    return false;
  }
  const Reader reader{bytes, size, magic != kMagic};
  uint32_t revision, count, originals, translations;
  reader.Word(4, revision);
  reader.Word(8, count);
  reader.Word(12, originals);
  reader.Word(16, translations);
  // Major revisions other than 0 and 1 are formats this reader does not know.
  if ((revision >> 16) > 1) {
    why = "a catalogue format this game does not know";
    return false;
  }
  if (uint64_t(count) * 8 > size) {
    why = "a damaged catalogue";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view source, translation;
    if (!reader.Text(originals, i, source) || !reader.Text(translations, i, translation)) {
      why = "a damaged catalogue";
      out.clear();
      return false;
    }
    // Plural entries hold their forms NUL-separated: the first is the singular.
    source = source.substr(0, source.find('\0'));
    translation = translation.substr(0, translation.find('\0'));
    if (source.empty() || translation.empty()) continue;
    out.emplace(std::string(source), std::string(translation));
  }
  return true;
}
