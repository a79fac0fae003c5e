// What the steps of one bug's tick share: the working values taken at the
// start of the tick, and the step functions of the actions and the movement.
// Internal to the simulation.
#pragma once

#include "program/random.h"
#include "sim/world.h"

// A bug's genes and traits are fixed for the whole tick (they change only
// when its slot is hatched into, and a live bug's slot never is), so the
// values most ticks need are decoded once here; those only some steps need
// (STR, DEX, vision range, speed, the energy ceiling) are read from the genes
// where they are used.  Only the movement step moves the bug, so until then
// its position is its start cell.
struct TickContext {
  int n = 0;
  int intel = 0;
  int diet = 0;
  int hunger = 0;  // HungerLevel
  bool moved = false;
};

// The working values of bug n at the start of its tick, decoded from one
// read of its genes and traits (the same values as the accessors of world.h).
inline TickContext TickContextOf(World& world, int n) {
  const BugExtRec& e = world.BugExt[n];
  const unsigned genes = e.genes, traits = e.traits;
  TickContext c;
  c.n = n;
  c.intel = static_cast<int>((genes >> 9) & 7) + 1;
  c.diet = static_cast<int>((traits >> 6) & 3);
  const int maxEnergy = 800 * static_cast<int>(((genes >> 3) & 7) + 1) + 8200;
  const int hunger = 200 * static_cast<int>((traits >> 8) & 15) + 2200;
  c.hunger = hunger < maxEnergy - 1000 ? hunger : maxEnergy - 1000;
  return c;
}

// Chebyshev distance from bug n to bug t, offsets taken in 16 bits.
int BugDistance(World& world, int n, int t);

// Step 7's look-around draws, and step 8's hunger tests for a bug with the
// given energy; each reads its outputs ahead (see behaviour.cpp) and makes
// exactly the draws of the rules.
bool LooksAround(const TickContext& c, RandomStream& rng);
bool HungerStartsForaging(const TickContext& c, int energy, RandomStream& rng);

// Step 7, for a bug that looked around: the nearest bug may become its prey
// or its mate (draws from world.Rng).
[[gnu::noinline]] void Perceive(World& world, TickContext& c);
// Step 9: the step of the bug's current action.
void RunActionStep(World& world, TickContext& c, RandomStream& rng);
// Step 10: one step along the heading.
void MoveBug(World& world, TickContext& c, RandomStream& rng);
// The same two steps on a copy of the generator of their own, taken from world.Rng
// and handed back when the step ends (for a step run on its own).
void RunActionStep(World& world, TickContext& c);
void MoveBug(World& world, TickContext& c);

// The tracked bug has gone (died, or was evicted to make room): the view stays
// where it was, the inspector shows its "tracking off" panel, tracking ends.
void ReleaseTrackedBug(World& world, int n);
