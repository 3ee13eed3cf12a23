// Where a text goes in a language other than the game's own Japanese: the
// scenes place their Japanese at fixed points, and a translation is placed
// from its own width around the spot the Japanese was made for. With
// Japanese chosen every routine gives the designed position back unchanged,
// so those frames stay as they are. Widths are taken at the text size in
// force.
#pragma once
#include <string>
#include <vector>

// Marks a Japanese text in a table for the catalogue's template; the scene
// translates it with Tr when it draws it.
#define N_(japanese) japanese

// The left edge that puts the text shown on the centre of the Japanese
// drawn at x.
int CentredX(int x, const char* japanese, const char* shown);
// The left edge that ends the text shown where the Japanese drawn at x ends.
int RightAlignedX(int x, const char* japanese, const char* shown);
// x, or further left if a text this wide would pass right; never left of left.
int KeptInside(int x, int width, int left, int right);
// The text cut at blanks into lines no wider than width; a word wider than
// that stands on a line of its own.
std::vector<std::string> WrapText(const char* text, int width);

// Draws the translation of a Japanese label centred where the Japanese was.
void DrawCentredLabel(int x, int y, const char* japanese, int colour);
