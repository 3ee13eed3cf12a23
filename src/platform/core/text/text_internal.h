// Text helpers for the rest of the platform layer and its tests.
#pragma once
#include <string>

// Width in pixels that DrawLabel's pen advances over the text at the size in force.
int TextAdvance(const char* text);
// Finds and opens the font once per process (at start-up, so that the
// first frame with text does not pay for it). False when there is none.
bool OpenFont();
// Drops the cached glyphs (at StopPlatform); the size returns to 16.
void ReleaseFonts();
// The size in force, for checks that every scene leaves 20 behind.
int CurrentTextSize();
// Glyphs rasterised since the program started (each size and character once).
int GlyphsMade();
// The characters of the text the face has no glyph for (as UTF-8), or "".
std::string MissingGlyphs(const char* text);
// Tests see every label as it is drawn, with the size in force (null: none).
using LabelWatcher = void (*)(int x, int y, const char* text, int size);
void WatchLabels(LabelWatcher watcher);
