// The live counts of the bug table (world.Live): the full count, the stretch of
// a tick in which they are kept in step with the tables, and the updates that
// keep them so.  Internal to the simulation.
//
// Why keeping them in step is exact: code outside the simulation (the
// saved-file loader, world generation, tests) writes the tables directly, but
// never while a tick runs, so the count taken when a tick starts is the
// table's.  Within the tick a slot becomes live or free, or a live bug gets
// another diet, only through HatchBug (a free or evicted slot is hatched
// into), its eviction and DamageBug (hp reaches 0), and each of them notes the
// change here.  The display seam's entry points, which the tick calls, draw
// and handle the user's commands, and none of those changes a bug's hp or diet
// (see sim/display_seam.h).
#pragma once

#include "sim/world.h"

// world.Live bugs of each diet over the whole table (slots 1..4000).
void CountLiveBugs(World& world, int32_t byDiet[4]);

// While it exists the live counts are in step: it counts them afresh when it
// is made and stops using them when it goes, also when an exception leaves
// the tick.
class LiveCountsInStep {
 public:
  // Out of line: with the count inlined into RunSimulationTick the compiler
  // no longer inlines the bug tick there, which costs more than the count.
  [[gnu::noinline]] explicit LiveCountsInStep(World& world);
  ~LiveCountsInStep();
  LiveCountsInStep(const LiveCountsInStep&) = delete;
  LiveCountsInStep& operator=(const LiveCountsInStep&) = delete;

 private:
  World& world_;
};

// Slot n's bug has just left the table (its hp became 0); its diet is still
// in its record.
inline void NoteBugLeft(World& world, int n) {
  LiveCounts& live = world.Live;
  if (!live.inStep) return;
  --live.byDiet[DietOf(world, n)];
  --live.total;
  if (n < live.lowestFree) live.lowestFree = n;
}

// Slot n, which was free, has just been hatched into.
inline void NoteBugHatched(World& world, int n) {
  LiveCounts& live = world.Live;
  if (!live.inStep) return;
  ++live.byDiet[DietOf(world, n)];
  ++live.total;
}
