#include "platform/language.h"

#include <cstring>
#include <vector>

#include "catalogue.h"
#include "platform/core/assets/read_file.h"
#include "system_language.h"

namespace {
constexpr const char* kDomain = "vermina-saga";
constexpr size_t kLargestCatalogue = 4 << 20;

std::string language_code = "ja";
Catalogue catalogue;
std::string test_folder;

std::string LanguageOf(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_.@-"));
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return code;
}

// Only plain codes name a catalogue file: nothing from the environment
// walks out of the catalogue folders.
bool PlainCode(const std::string& code) {
  if (code.empty() || code.size() > 8) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

bool LoadCatalogue(const std::string& code, Catalogue& out, std::string& why) {
  if (!PlainCode(code)) {
    why = "no language called \"" + code + "\"";
    return false;
  }
  const std::vector<std::string> folders =
      test_folder.empty() ? CatalogueFolders() : std::vector<std::string>{test_folder};
  why = "no catalogue for \"" + code + "\"";
  for (const std::string& folder : folders) {
    const std::string path = folder + code + "/LC_MESSAGES/" + kDomain + ".mo";
    std::vector<uint8_t> bytes;
    const FileRead read = ReadRegularFile(path.c_str(), kLargestCatalogue, bytes);
    if (read == FileRead::kMissing) continue;
    if (read != FileRead::kOk) {
      why = path + ": cannot be read";
      continue;
    }
    std::string reason;
    if (ReadCatalogue(bytes.data(), bytes.size(), out, reason)) return true;
    why = path + ": " + reason;
  }
  return false;
}

// Latin letters with marks the game's face (IPA Gothic) has, for the
// pseudo-language; b, f, k, p, q, v, w and x it has only plain.
const char* Accented(char c) {
  static const char* const kLower[26] = {"á", "b", "ç", "ď", "é", "f", "ĝ", "ĥ", "í", "ĵ", "k", "ĺ", "ḿ",
                                         "ñ", "ö", "p", "q", "ŕ", "š", "ţ", "ü", "v", "w", "x", "ý", "ž"};
  static const char* const kUpper[26] = {"Á", "B", "Ç", "Ď", "É", "F", "Ĝ", "Ĥ", "Í", "Ĵ", "K", "Ĺ", "Ḿ",
                                         "Ñ", "Ö", "P", "Q", "Ŕ", "Š", "Ţ", "Ü", "V", "W", "X", "Ý", "Ž"};
  if (c >= 'a' && c <= 'z') return kLower[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kUpper[c - 'A'];
  return nullptr;
}

// English made accented and about a third longer, its formats kept whole.
std::string Pseudo(const std::string& text) {
  std::string out = "[";
  size_t letters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // A conversion stays as it is: flags, width, precision and its letter.
      const size_t end = text.find_first_of("diouxXeEfFgGcsp%", i + 1);
      const size_t last = end == std::string::npos ? text.size() - 1 : end;
      out.append(text, i, last - i + 1);
      i = last;
      continue;
    }
    const char* accented = Accented(c);
    out += accented ? accented : std::string(1, c);
    ++letters;
  }
  const size_t longer = (letters * 3 + 9) / 10;
  for (size_t i = 1; i < longer; ++i) out += i % 2 ? "~" : "·";
  return out + "]";
}
}  // namespace

void UseCatalogueFolder(const std::string& folder) { test_folder = folder; }

bool ChooseLanguage(const char* wanted, std::string& why) {
  Catalogue chosen;
  std::string code = wanted ? wanted : "";
  if (code.empty()) {
    // The first language the system asks for that the game has; a system
    // that names only languages without a catalogue gets English.
    const std::vector<std::string> asked = SystemLanguages();
    code = asked.empty() ? "ja" : "en";
    for (const std::string& locale : asked) {
      const std::string language = LanguageOf(locale);
      std::string ignored;
      if (language == "ja" || (PlainCode(language) && LoadCatalogue(language, chosen, ignored))) {
        code = language;
        break;
      }
    }
  }
  if (code == "ja") {
    catalogue.clear();
    language_code = "ja";
    return true;
  }
  const bool pseudo = code == "pseudo";
  if (chosen.empty() && !LoadCatalogue(pseudo ? "en" : code, chosen, why)) return false;
  if (pseudo)
    for (auto& entry : chosen) entry.second = Pseudo(entry.second);
  catalogue = std::move(chosen);
  language_code = code;
  return true;
}

const char* LanguageCode() { return language_code.c_str(); }

bool JapaneseChosen() { return language_code == "ja"; }

const char* Tr(const char* japanese) {
  if (!japanese || catalogue.empty()) return japanese;
  const auto it = catalogue.find(std::string_view(japanese));
  return it == catalogue.end() ? japanese : it->second.c_str();
}

std::string TranslatedTexts() {
  std::string all;
  for (const auto& entry : catalogue) all += entry.second;
  return all;
}
