// The reference's census: counts, the highest population, both histories,
// the lifespans, and the graph and panel calls.
#include <cmath>

#include "reference_tick.h"

namespace reference {

void RunCensus() {
  World& world = ProgramWorld();
  // 1. Counts.
  world.Census.Population = 0;
  world.Census.PopCarn = 0;
  world.Census.PopHerb = 0;
  world.Census.PopOmni = 0;
  world.Census.PopAbno = 0;
  int count[4] = {0, 0, 0, 0};
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    ++world.Census.Population;
    ++count[DietOf(n)];
  }
  world.Census.PopAbno = static_cast<int16_t>(count[kAbnormal]);
  world.Census.PopHerb = static_cast<int16_t>(count[kHerbivore]);
  world.Census.PopCarn = static_cast<int16_t>(count[kCarnivore]);
  world.Census.PopOmni = static_cast<int16_t>(count[kOmnivore]);
  if (world.Census.Population > world.Census.PopMax) world.Census.PopMax = world.Census.Population;

  // 2. Histories, on the first census of a tick.
  const bool firstOfTick = world.TickCount != world.Census.LastCensusTick;
  if (firstOfTick) {
    const int series[5] = {count[kAbnormal], count[kHerbivore], count[kCarnivore], count[kOmnivore],
                           world.Census.Population};
    for (int k = 8; k >= 1; --k) {
      if (world.TickCount % (1 << (k + 5)) != 0) continue;
      for (int s = 0; s < 5; ++s) {
        const int oldest = 32 * k - 1, newest = 32 * k - 32 < 1 ? 1 : 32 * k - 32;
        for (int e = oldest; e >= newest; --e) {
          world.Census.PopHistoryLog[s][e] = world.Census.PopHistoryLog[s][e - 1];
        }
      }
    }
    for (int s = 0; s < 5; ++s) world.Census.PopHistoryLog[s][0] = static_cast<uint16_t>(series[s]);
    if (world.TickCount % 4096 == 0) {
      for (int s = 0; s < 5; ++s) {
        for (int e = 255; e >= 1; --e) {
          world.Census.PopHistoryLinear[s][e] = world.Census.PopHistoryLinear[s][e - 1];
        }
      }
    }
    for (int s = 0; s < 5; ++s)
      world.Census.PopHistoryLinear[s][0] = static_cast<uint16_t>(series[s]);
  }

  // 3. Lifespans: (4000 - members) / 4000 x range + minimum minutes, rounded
  // to nearest with ties to even.  The value is taken exactly (the product
  // before the division), so that an exact half is one.
  for (int d = 0; d < 4; ++d) {
    const double minutes =
        (4000 - count[d]) * world.Config.lifespanRange[d] / 4000.0 + world.Config.lifespanMin[d];
    world.Census.LifespanLimit[d] = 1024 * static_cast<int32_t>(std::nearbyint(minutes));
  }

  // 4. The Watch graph.
  if (world.TickCount % 32 == 0 && Shell.GraphicsOn && Shell.ViewMode == 2 &&
      Display.drawWatchGraph) {
    Display.drawWatchGraph();
  }
  // 5.
  if (!Shell.GraphicsOn) {
    for (int i = 0; i < 6; ++i) world.Census.ShownCounts[i] = -1;
  }
  // 6. The statistics panel compares the counts with ShownCounts itself,
  // draws what changed and stores what it drew.
  if (Shell.SimRunning && firstOfTick && Display.drawStatisticsPanel) {
    Display.drawStatisticsPanel();
  }
  // 7.
  world.Census.LastCensusTick = world.TickCount;
}

}  // namespace reference
