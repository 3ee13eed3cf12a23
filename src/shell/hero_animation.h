// The hero's animation clocks, stepped the same way by the title prologue
// and the battle.
#pragma once

// The sword swing: steps 1..4, one per frame (a step needs more than 10 ms),
// then back to rest in the frame after step 4 was drawn.
void StepSwing();
// The walk cycle: the next of the three cells once 200 ms have passed.
void StepWalkCell();
