// One pass of the main loop's simulation part, in the fixed order of a tick.
#include "sim/simulation.h"

#include "sim/live_counts.h"

void RunSimulationTick(World& world) {
  {
    // From here to the census the tables change only through the tick itself,
    // so the live counts are taken once and kept in step (sim/live_counts.h)
    // for the census after every hatch and at the end, and for the hatches'
    // slot search.  The stretch ends with the census: the food regrowth below
    // services the user interface, whose census then counts afresh.
    const LiveCountsInStep inStep(world);
    // Births and deaths take effect at once: a slot is ticked when it is live
    // at the moment the loop reaches it.
    TickEveryBug(world);
    if (Display.drawViewport) Display.drawViewport();
    if (Display.bugPassDone) Display.bugPassDone();
    ++world.TickCount;
    RunCensus(world);
  }
  const uint32_t phase = world.TickCount & 127;
  if (phase == 5) RegrowFood(world);
  if (phase == 73) RebuildCellIndex(world);
}
