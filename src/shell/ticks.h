// Tick arithmetic on the 31-bit millisecond clock. Differences are taken
// modulo 2^31 and read as signed, so a timer keeps working across the
// clock's wrap and a tick set in the future reads as negative elapsed time.
#pragma once
#include "platform/clock.h"

// Milliseconds from tick to now (negative for a tick in the future).
inline int TicksSince(int tick) {
  unsigned diff = (unsigned(NowMs()) - unsigned(tick)) & 0x7FFFFFFFu;
  return diff >= 0x40000000u ? int(diff) - 0x7FFFFFFF - 1 : int(diff);
}

// The tick ms milliseconds away from t, wrapped like the clock.
inline int TickPlus(int t, int ms) { return int((unsigned(t) + unsigned(ms)) & 0x7FFFFFFFu); }
