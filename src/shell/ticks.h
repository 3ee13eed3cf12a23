// Timer arithmetic on the millisecond clock. Ticks are 64-bit and never
// wrap, so a plain difference is the true elapsed time however long the game
// has run; a tick set in the future reads as negative elapsed time.
#pragma once
#include "platform/clock.h"

// Milliseconds from tick to now (negative for a tick in the future).
inline Tick TicksSince(Tick tick) { return NowMs() - tick; }
