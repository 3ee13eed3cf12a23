// The player's interface language on Windows, and the catalogues shipped
// in the game folder beside the program.
#include <windows.h>

#include "paths.h"
#include "platform/core/language/system_language.h"

std::vector<std::string> SystemLanguages() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) <= 0 || !name[0]) return {};
  std::string code;
  for (const wchar_t* c = name; *c; ++c) code += *c < 0x80 ? char(*c) : '?';
  return {code};
}

std::vector<std::string> CatalogueFolders() {
  const std::wstring folder = ProgramFolder();
  std::vector<std::string> folders;
  if (!folder.empty()) folders.push_back(Utf8Path(folder) + "locale/");
  folders.push_back("locale/");
  return folders;
}
