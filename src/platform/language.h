// The language the game's texts are shown in. Japanese is the game as
// designed and needs nothing; any other language comes from a compiled
// gettext catalogue, <folder>/<code>/LC_MESSAGES/vermina-saga.mo, whose
// source strings are the Japanese texts as the scenes write them.
#pragma once
#include <string>

// Chooses the language for the run: "ja", the code of a language with a
// catalogue ("en"), "pseudo" (the English catalogue made accented and
// about a third longer, to see where a longer language would not fit), or
// null or "" for the system's choice (Japanese for a system in Japanese or
// with no language set, the system's language when it has a catalogue,
// English otherwise). False, with the reason in why, when the language
// cannot be had; the game then stays in Japanese.
bool ChooseLanguage(const char* code, std::string& why);
// The code of the language in force: "ja" until another is chosen.
const char* LanguageCode();
// Whether the texts are the game's own Japanese, laid out as designed.
bool JapaneseChosen();
// The text in the language in force: the Japanese itself when Japanese is
// chosen or the catalogue has no translation for it. The result lives for
// the run. A printf format stays a format with the same conversions.
const char* Tr(const char* japanese) __attribute__((format_arg(1)));
// Every translation of the language in force, one after another: the
// characters the game may draw in it, for preparing their glyphs. Empty
// when Japanese is chosen.
std::string TranslatedTexts();
