// The population census: counts by diet, the highest population, the two
// population histories, the lifespans that crowding sets, and the calls that
// keep the Watch graph and the statistics panel up to date.
#include <cmath>

#include "shell/state/shell_state.h"
#include "sim/simulation.h"

namespace {

// Series order of the histories: Abnormal, Herbivore, Carnivore, Omnivore, total.
void CurrentSeries(uint16_t out[kHistorySeries]) {
  out[0] = static_cast<uint16_t>(Census.PopAbno);
  out[1] = static_cast<uint16_t>(Census.PopHerb);
  out[2] = static_cast<uint16_t>(Census.PopCarn);
  out[3] = static_cast<uint16_t>(Census.PopOmni);
  out[4] = static_cast<uint16_t>(Census.Population);
}

// Block k (samples 32k-32..32k-1, sample 0 excluded) moves one place towards
// the old end every 2^(k+5) ticks; sample 0 always takes the current count.
void AdvanceLogHistory(uint32_t tick, const uint16_t counts[kHistorySeries]) {
  for (int k = 8; k >= 1; --k) {
    if ((tick & ((1u << (k + 5)) - 1)) != 0) continue;
    const int low = 32 * k - 32 < 1 ? 1 : 32 * k - 32;
    for (auto& series : Census.PopHistoryLog) {
      for (int e = 32 * k - 1; e >= low; --e) series[e] = series[e - 1];
    }
  }
  for (int s = 0; s < kHistorySeries; ++s) Census.PopHistoryLog[s][0] = counts[s];
}

void AdvanceLinearHistory(uint32_t tick, const uint16_t counts[kHistorySeries]) {
  if ((tick & 4095) == 0) {
    for (auto& series : Census.PopHistoryLinear) {
      for (int e = kHistorySamples - 1; e >= 1; --e) series[e] = series[e - 1];
    }
  }
  for (int s = 0; s < kHistorySeries; ++s) Census.PopHistoryLinear[s][0] = counts[s];
}

}  // namespace

int32_t LifespanLimitFor(int members, int range, int minimum) {
  // (4000 - members) / 4000 * range + minimum minutes, rounded half to even.
  // The product is formed in integers first so that the one division is the
  // only rounding and exact halves stay exact.
  const double minutes =
      static_cast<double>((kMaxBugs - members) * range) / kMaxBugs + static_cast<double>(minimum);
  return 1024 * static_cast<int32_t>(std::nearbyint(minutes));
}

void RunCensus() {
  // Runs after every tick and every hatch, so it counts without branches:
  // each live bug adds 1 to the 16-bit lane of its diet (at most 4000 each).
  const BugRec* bugs = Sim.Bugs;
  const BugExtRec* ext = Sim.BugExt;
  uint64_t lanes = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    const uint64_t live = bugs[n].hp != 0;
    lanes += live << (((ext[n].traits >> 6) & 3) * 16);
  }
  const int counts[4] = {static_cast<int>(lanes & 0xFFFF), static_cast<int>((lanes >> 16) & 0xFFFF),
                         static_cast<int>((lanes >> 32) & 0xFFFF),
                         static_cast<int>((lanes >> 48) & 0xFFFF)};
  Census.PopAbno = static_cast<int16_t>(counts[kAbnormal]);
  Census.PopHerb = static_cast<int16_t>(counts[kHerbivore]);
  Census.PopCarn = static_cast<int16_t>(counts[kCarnivore]);
  Census.PopOmni = static_cast<int16_t>(counts[kOmnivore]);
  Census.Population = static_cast<int16_t>(counts[0] + counts[1] + counts[2] + counts[3]);
  if (Census.Population > Census.PopMax) Census.PopMax = Census.Population;

  const uint32_t tick = static_cast<uint32_t>(Shell.TickCount);
  const bool firstOfTick = Shell.TickCount != Census.LastCensusTick;
  if (firstOfTick) {
    uint16_t series[kHistorySeries];
    CurrentSeries(series);
    AdvanceLogHistory(tick, series);
    AdvanceLinearHistory(tick, series);
  }

  for (int d = 0; d < 4; ++d) {
    Census.LifespanLimit[d] =
        LifespanLimitFor(counts[d], Sim.Config.lifespanRange[d], Sim.Config.lifespanMin[d]);
  }

  if ((tick & 31) == 0 && Shell.GraphicsOn && Shell.ViewMode == 2 && Display.drawWatchGraph) {
    Display.drawWatchGraph();
  }
  if (!Shell.GraphicsOn) {
    for (int16_t& shown : Census.ShownCounts) shown = -1;
  }
  // The panel compares with ShownCounts, draws what changed and stores what
  // it drew.
  if (Shell.SimRunning && firstOfTick && Display.drawStatisticsPanel) {
    Display.drawStatisticsPanel();
  }
  Census.LastCensusTick = Shell.TickCount;
}
