// One selectable row of a list screen (the main menu and the shop).
#pragma once

struct MenuEntry {
  int x;  // rewritten when the selection moves (the selected row is indented)
  int y;
  char text[128];  // UTF-8, NUL-terminated
};
