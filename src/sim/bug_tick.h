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
  // Fixed for the whole tick: a bug's genes and traits change only when its
  // slot is hatched into, and a live bug's slot never is.
  int diet = 0;
  int hunger = 0;      // HungerLevel
  int maxEnergy = 0;   // MaxEnergy
  int ox = 0, oy = 0;  // start cell, taken before perception
  bool moved = false;
};

// The working values of bug n at the start of its tick.
inline TickContext TickContextOf(int n) {
  TickContext c;
  c.n = n;
  c.str = GeneSTR(n);
  c.con = GeneCON(n);
  c.dex = GeneDEX(n);
  c.intel = GeneINT(n);
  c.vision = VisionRange(n);
  c.speed = Speed(n);
  c.diet = DietOf(n);
  c.hunger = HungerLevel(n);
  c.maxEnergy = MaxEnergy(n);
  c.ox = Sim.Bugs[n].x / 128;
  c.oy = Sim.Bugs[n].y / 128;
  return c;
}

// Chebyshev distance from bug n to bug t, offsets taken in 16 bits.
int BugDistance(int n, int t);

// Step 9: the step of the bug's current action.
void RunActionStep(TickContext& c);
// Step 10: one step along the heading.
void MoveBug(TickContext& c);

// The tracked bug has gone (died, or was evicted to make room): the view stays
// where it was, the inspector shows its "tracking off" panel, tracking ends.
void ReleaseTrackedBug(int n);
