// Text in the game's fixed-pitch Japanese face, drawn without smoothing in
// the blend mode in force. Texts are UTF-8.
#pragma once

// Character height in pixels for all later text; -1 means 16 (the start size).
int SetTextSize(int size);
// Top-left corner of the first character at (x, y). edge_colour is unused.
int DrawLabel(int x, int y, const char* text, int colour, int edge_colour);
// How far the pen moves over the text at the size in force: its width in
// pixels, half a cell for each half-width character and a cell for the rest.
int LabelWidth(const char* text);
// printf-style formatting, then drawn as DrawLabel draws.
int DrawLabelF(int x, int y, int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Rasterises the glyphs of the text at the size ahead of its first drawing,
// so that frame does not pay for them. Draws nothing.
int PrepareText(int size, const char* text);
