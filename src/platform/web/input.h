// The page's on-screen controls and the gamepads, added to the keyboard
// snapshot as the keys they stand for (the same mapping as the native game).
#pragma once

void AddPageInput(signed char snapshot[256]);
