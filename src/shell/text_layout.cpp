/*
 * Placement helpers that move a translation around the spot designed for its Japanese. Each one
 * returns the designed position untouched when Japanese is chosen.
 */
#include "text_layout.h"

#include <algorithm>
#include <utility>

#include "platform/language.h"
#include "platform/text.h"

int CentredX(int x, const char* japanese, const char* shown) {
  if (JapaneseChosen()) return x;
  // Integer division rounds toward zero. A Japanese width of 100 and a shown width of 60 give x +
  // 20.
  return x + (LabelWidth(japanese) - LabelWidth(shown)) / 2;
}

int RightAlignedX(int x, const char* japanese, const char* shown) {
  if (JapaneseChosen()) return x;
  return x + LabelWidth(japanese) - LabelWidth(shown);
}

int KeptInside(int x, int width, int left, int right) {
  if (JapaneseChosen()) return x;
  // For example, with x 700, width 100 and right 780, the result is 680. If width is more than
  // right minus left, left wins.
  return std::max(left, std::min(x, right - width));
}

// Splits only at spaces and newlines, so runs of blanks collapse. A newline ends the current line
// but never adds an empty one.
std::vector<std::string> WrapText(const char* text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  const auto place_word = [&] {
    if (word.empty()) return;
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word on a line is always taken, which lets an overlong word stand alone.
    if (line.empty() || LabelWidth(longer.c_str()) <= width) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
    word.clear();
  };
  for (const char* c = text; *c; ++c) {
    if (*c == ' ' || *c == '\n') {
      place_word();
      // A break the translator wrote stays a break.
      if (*c == '\n' && !line.empty()) lines.push_back(std::exchange(line, ""));
    } else {
      word += *c;
    }
  }
  place_word();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void DrawCentredLabel(int x, int y, const char* japanese, int colour) {
  const char* shown = Tr(japanese);
  DrawLabel(CentredX(x, japanese, shown), y, shown, colour, 0);
}
