// The game's texts, rasterised during start-up so that no frame pays for
// the first appearance of a screen's text.
#pragma once

void PrepareKnownTexts();
