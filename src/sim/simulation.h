// The simulation's operations, as the rest of the program calls them.
#pragma once

#include <cstdint>

#include "sim/census_state.h"
#include "sim/display_seam.h"
#include "sim/world.h"

// Behaviour (one bug's life for one tick) and the operations it shares.
void BugTick(World& world, int n);
// BugTick for every slot that is live when the loop reaches it, in slot order.
void TickEveryBug(World& world);
// The cause is what the lineage records when the bug dies of it.
void DamageBug(World& world, int n, int amount, DeathCause cause = DeathCause::kWounds);
int FindNearestBug(World& world, int n);
int16_t ChebyshevDistance(int32_t dx, int32_t dy);

// Hatching: first generation when either parent is <= 0.
void HatchBug(World& world, int father, int mother);

// Census, after every tick and every hatch.
void RunCensus(World& world);
// LifespanLimit of a diet with the given members: 1024 x the rounded minutes.
int32_t LifespanLimitFor(int members, int range, int minimum);

// Food.
uint8_t FoodCapacity(World& world, int cx, int cy);
uint8_t FoodCapacityOfLevel(int level);  // the ceiling of a terrain level
[[gnu::noinline]] void RegrowFood(World& world);

// Headings.
int HeadingToward(World& world, int dx, int dy);
int HeadingAway(World& world, int dx, int dy);

// One pass of the main loop's simulation part: BugTick for every live slot,
// then (through the seam) the viewport, TickCount + 1, the census, food
// regrowth at 5 and the chain rebuild at 73 of every 128 ticks.  The shell's
// main loop adds the pacing wait.
void RunSimulationTick(World& world);
