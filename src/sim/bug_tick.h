// What the steps of one bug's tick share: the working values taken at the
// start of the tick, and the step functions of the actions and the movement.
// Internal to the simulation.
#pragma once

#include "sim/world.h"

struct TickContext {
  int n = 0;
  int str = 0, con = 0, dex = 0, intel = 0;
  int vision = 0;  // VisionRange
  int speed = 0;
  int ox = 0, oy = 0;  // start cell, taken before perception
  bool moved = false;
};

// Chebyshev distance from bug n to bug t, offsets taken in 16 bits.
int BugDistance(int n, int t);

// Step 9: the step of the bug's current action.
void RunActionStep(TickContext& c);
// Step 10: one step along the heading.
void MoveBug(TickContext& c);

// The tracked bug has gone (died, or was evicted to make room): the view stays
// where it was, the inspector shows its "tracking off" panel, tracking ends.
void ReleaseTrackedBug(int n);
