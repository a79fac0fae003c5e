// One pass of the main loop's simulation part, in the fixed order of a tick.
#include "sim/simulation.h"

#include "program/shell_state.h"
#include "sim/live_counts.h"

void RunSimulationTick() {
  {
    // From here to the census the tables change only through the tick itself,
    // so the live counts are taken once and kept in step (sim/live_counts.h)
    // for the census after every hatch and at the end, and for the hatches'
    // slot search.  The stretch ends with the census: the food regrowth below
    // services the user interface, whose census then counts afresh.
    const LiveCountsInStep inStep;
    // Births and deaths take effect at once: a slot is ticked when it is live
    // at the moment the loop reaches it.
    TickEveryBug();
    if (Display.drawViewport) Display.drawViewport();
    Shell.IdleCount = 0;
    ++Shell.TickCount;
    RunCensus();
  }
  const uint32_t phase = Shell.TickCount & 127;
  if (phase == 5) RegrowFood();
  if (phase == 73) RebuildCellIndex();
}
