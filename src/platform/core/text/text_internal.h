// Text helpers for the rest of the platform layer and its tests.
#pragma once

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
