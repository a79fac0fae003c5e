// One pass of the main loop's simulation part, in the fixed order of a tick.
#include "sim/simulation.h"

#include "shell/state/shell_state.h"

void RunSimulationTick() {
  // Births and deaths take effect at once: a slot is ticked when it is live
  // at the moment the loop reaches it.
  TickEveryBug();
  if (Display.drawViewport) Display.drawViewport();
  Shell.IdleCount = 0;
  ++Shell.TickCount;
  RunCensus();
  const uint32_t phase = static_cast<uint32_t>(Shell.TickCount) & 127;
  if (phase == 5) RegrowFood();
  if (phase == 73) RebuildCellIndex();
}
