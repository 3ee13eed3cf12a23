// Where the language choice meets the host. Internal to the platform layer.
#pragma once
#include <string>
#include <vector>

// The languages the player's system asks for, most wanted first, as the
// system spells them ("en_GB.UTF-8", "fr", "en-US"). Empty when the system
// names none, or names the plain C locale: the game then shows Japanese.
// One file per host implements it (posix/language.cpp, windows/language.cpp).
std::vector<std::string> SystemLanguages();
// Folders that may hold the compiled catalogues, in the order they are
// tried, each ending in '/' (or "" for the working folder).
std::vector<std::string> CatalogueFolders();
// Tests look for catalogues in the build's folder instead (empty: the host's).
void UseCatalogueFolder(const std::string& folder);
