// One copy per screen in a browser: a page is its own screen, so the game
// there is always the only copy. Two tabs share the money file's storage,
// where each save replaces all 4 bytes in one step.
#include "platform/core/single_copy.h"

bool ClaimSingleCopy(const char* /*name*/) { return true; }
void ReleaseSingleCopy() {}
std::string ScreenKey() { return "browser"; }
