// Finding the game's face: IPAGothic first, else any fixed-pitch face with
// Japanese glyphs. Each host has its own way of finding font files.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

// Opens the face into *face; false when there is none.
bool OpenFontFace(FT_Library library, FT_Face* face);
// What to tell the player when no face was found.
extern const char* const kFontAdvice;
