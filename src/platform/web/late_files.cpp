// The music the page downloads behind the title: late_files.js knows
// which files are still on their way.
#include <emscripten.h>

#include "platform/core/backend.h"

EM_JS(int, WebAssetComing, (const char* name), { return LateFiles.isComing(UTF8ToString(name)) ? 1 : 0; });

bool BackendAssetComing(const char* name) { return name && WebAssetComing(name) != 0; }
