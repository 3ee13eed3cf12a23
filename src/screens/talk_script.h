// The scripts of the two conversations (the opening one in the battle, the
// ending one on the game-clear screen), both shown in the conversation box.
#pragma once

#include <span>

// One label or one line of words. A step shows every line whose range holds
// it, so the box fills up line by line within a block of steps and starts
// empty again with the next block.
struct TalkLine {
  int first_step, last_step;
  int x, y;
  const char* text;
};

// Draws the lines of the step in white, each text as it stands.
void DrawTalkLines(std::span<const TalkLine> script, int step);
