// The system's language as gettext reads it: LC_ALL, LC_MESSAGES or LANG
// name the locale; LANGUAGE lists the languages wanted, except under the
// plain C locale, which shows the game as designed.
#include <cstdlib>
#include <cstring>

#include "platform/core/language/system_language.h"
#include "platform/folders.h"
#include "program_folder.h"

#ifndef VERMINA_LOCALE_FROM_BIN
#define VERMINA_LOCALE_FROM_BIN "../share/locale"
#endif

namespace {
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

bool PlainC(const char* locale) {
  return std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 || std::strncmp(locale, "C.", 2) == 0;
}
}  // namespace

std::vector<std::string> SystemLanguages() {
  const char* locale = Variable("LC_ALL");
  if (!locale) locale = Variable("LC_MESSAGES");
  if (!locale) locale = Variable("LANG");
  if (!locale || PlainC(locale)) return {};
  std::vector<std::string> wanted;
  if (const char* list = Variable("LANGUAGE")) {
    for (const char* part = list; *part;) {
      const size_t length = std::strcspn(part, ":");
      if (length) wanted.emplace_back(part, length);
      part += length + (part[length] == ':');
    }
  }
  if (wanted.empty()) wanted.emplace_back(locale);
  return wanted;
}

std::vector<std::string> CatalogueFolders() {
  // Beside the binary (a build), in the game folder, then where an
  // installed game keeps them.
  std::vector<std::string> folders;
  const std::string program = ProgramFolder();
  if (!program.empty()) folders.push_back(program + "locale/");
  folders.push_back(AssetFolder() + "locale/");
  if (!program.empty()) folders.push_back(program + VERMINA_LOCALE_FROM_BIN + "/");
  return folders;
}
