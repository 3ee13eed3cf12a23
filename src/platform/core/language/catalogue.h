// A compiled gettext catalogue (.mo file) read into memory. Internal to the
// platform layer; our own small reader, since no maintained one serves the
// native, Windows and browser builds alike.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
// Source text to translation. Entries without a translation are left out,
// as is the header (the empty source); of a plural entry, the singular.
using Catalogue = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// Reads the bytes of a .mo file, in either byte order. False, with the
// reason in why, for anything that is not a whole, well-formed catalogue.
bool ReadCatalogue(const unsigned char* bytes, size_t size, Catalogue& out, std::string& why);
