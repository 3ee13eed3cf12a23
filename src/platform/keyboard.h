// The keyboard snapshot, read once per frame by the key hold counters.
#pragma once

// Fills 256 bytes indexed by DirectInput scan code: 1 = down now, 0 = up.
int ReadKeyboard(signed char snapshot[256]);
