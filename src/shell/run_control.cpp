#include "shell/run_control.h"

#include "program/shell_state.h"
#include "sim/census_state.h"

RunControl Run;

void ResetRunControl() {
  Run = RunControl{};
}

void WriteStatsLine() {
  if (!Run.stats || Run.statsFailed) return;
  const int n = std::fprintf(Run.stats, "%u,%d,%d,%d,%d,%d\n", Shell.TickCount, Census.Population,
                             Census.PopHerb, Census.PopCarn, Census.PopOmni, Census.PopAbno);
  // Flushed per tick so the file can be followed while the program runs.
  if (n < 0 || std::fflush(Run.stats) != 0) Run.statsFailed = true;
}
