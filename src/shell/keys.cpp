/*
 * Refreshes the key hold counters from one keyboard snapshot per frame.
 */
#include "keys.h"

#include "platform/keyboard.h"

int key_hold[256];

int UpdateKeyState(int hold[256]) {
  signed char GetHitKeyStateAll_Key[256];
  ReadKeyboard(GetHitKeyStateAll_Key);
  // Only a reading of exactly 1 counts as down.
  for (int k = 0; k < 256; ++k) hold[k] = GetHitKeyStateAll_Key[k] == 1 ? hold[k] + 1 : 0;
  return 0;
}
