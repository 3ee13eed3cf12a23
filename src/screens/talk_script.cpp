#include "screens/talk_script.h"

#include "platform/text.h"
#include "shell/state.h"

void DrawTalkLines(std::span<const TalkLine> script, int step) {
  for (const TalkLine& line : script)
    if (line.first_step <= step && step <= line.last_step)
      DrawLabelF(line.x, line.y, colour_white, "%s", line.text);
}
