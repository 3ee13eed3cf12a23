// Faces found through fontconfig, as installed by the system's packages.
#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/core/text/font_face.h"

namespace {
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

const char* const kFontAdvice = "Install the package fonts-ipafont-gothic.";

bool OpenFontFace(FT_Library library, FT_Face* face) {
  const std::string file = FindFontFile();
  return !file.empty() && FT_New_Face(library, file.c_str(), 0, face) == 0;
}
