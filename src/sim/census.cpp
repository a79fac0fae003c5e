// The population census: counts by diet, the highest population, the two
// population histories, the lifespans that crowding sets, and the calls that
// keep the Watch graph and the statistics panel up to date.
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "sim/live_counts.h"
#include "sim/simulation.h"

namespace {

// The full count reads hp and traits as the aligned 32-bit words that hold
// them, which the compiler turns into vector loads; the byte and half-word
// loads of the fields themselves it does not.
static_assert(std::endian::native == std::endian::little, "the word reads below");
constexpr size_t kHpWordAt = offsetof(BugRec, hp) & ~size_t{3};
constexpr int kHpShift = 8 * (offsetof(BugRec, hp) & 3);
constexpr size_t kTraitsWordAt = offsetof(BugExtRec, traits) & ~size_t{3};
constexpr int kTraitsShift = 8 * (offsetof(BugExtRec, traits) & 3);
static_assert(kHpShift == 24 && kTraitsShift + 16 <= 32, "each field lies inside its word");

uint32_t WordAt(const void* record, size_t at) {
  uint32_t w;
  std::memcpy(&w, static_cast<const unsigned char*>(record) + at, sizeof w);
  return w;
}

// Series order of the histories: Abnormal, Herbivore, Carnivore, Omnivore, total.
void CurrentSeries(World& world, uint16_t out[kHistorySeries]) {
  out[0] = static_cast<uint16_t>(world.Census.PopAbno);
  out[1] = static_cast<uint16_t>(world.Census.PopHerb);
  out[2] = static_cast<uint16_t>(world.Census.PopCarn);
  out[3] = static_cast<uint16_t>(world.Census.PopOmni);
  out[4] = static_cast<uint16_t>(world.Census.Population);
}

// Block k (samples 32k-32..32k-1, sample 0 excluded) moves one place towards
// the old end every 2^(k+5) ticks; sample 0 always takes the current count.
void AdvanceLogHistory(World& world, uint32_t tick, const uint16_t counts[kHistorySeries]) {
  for (int k = 8; k >= 1; --k) {
    if ((tick & ((1u << (k + 5)) - 1)) != 0) continue;
    const int low = 32 * k - 32 < 1 ? 1 : 32 * k - 32;
    for (auto& series : world.Census.PopHistoryLog) {
      for (int e = 32 * k - 1; e >= low; --e) series[e] = series[e - 1];
    }
  }
  for (int s = 0; s < kHistorySeries; ++s) world.Census.PopHistoryLog[s][0] = counts[s];
}

void AdvanceLinearHistory(World& world, uint32_t tick, const uint16_t counts[kHistorySeries]) {
  if ((tick & 4095) == 0) {
    for (auto& series : world.Census.PopHistoryLinear) {
      for (int e = kHistorySamples - 1; e >= 1; --e) series[e] = series[e - 1];
    }
  }
  for (int s = 0; s < kHistorySeries; ++s) world.Census.PopHistoryLinear[s][0] = counts[s];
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

void CountLiveBugs(World& world, int32_t byDiet[4]) {
  // Four sums in place of a histogram, so the loop has no branch and no
  // computed index: live bugs, those with diet bit 0 set, with bit 1 set, and
  // with both.
  const BugRec* bugs = world.Bugs;
  const BugExtRec* ext = world.BugExt;
  uint32_t live = 0, bit0 = 0, bit1 = 0, both = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    const uint32_t l = (WordAt(&bugs[n], kHpWordAt) >> kHpShift) != 0;
    const uint32_t diet = WordAt(&ext[n], kTraitsWordAt) >> (kTraitsShift + 6);
    live += l;
    bit0 += l & diet;
    bit1 += l & (diet >> 1);
    both += l & diet & (diet >> 1);
  }
  byDiet[kOmnivore] = static_cast<int32_t>(both);
  byDiet[kCarnivore] = static_cast<int32_t>(bit1 - both);
  byDiet[kHerbivore] = static_cast<int32_t>(bit0 - both);
  byDiet[kAbnormal] = static_cast<int32_t>(live - bit0 - bit1 + both);
}

LiveCountsInStep::LiveCountsInStep(World& world) : world_(world) {
  int32_t byDiet[4];
  CountLiveBugs(world, byDiet);
  LiveCounts& live = world.Live;
  live.total = 0;
  for (int d = 0; d < 4; ++d) {
    live.byDiet[d] = byDiet[d];
    live.total += byDiet[d];
  }
  // A full table has no free slot; otherwise the first search starts at 1.
  live.lowestFree = live.total == kMaxBugs ? kMaxBugs + 1 : 1;
  live.inStep = true;
}

LiveCountsInStep::~LiveCountsInStep() {
  world_.Live.inStep = false;
}

void RunCensus(World& world) {
  // Runs after every tick and every hatch.  Within a tick the counts kept in
  // step are the table's (sim/live_counts.h); any other call counts afresh,
  // since the tables may have been written from outside since.
  int32_t counts[4];
  if (world.Live.inStep) {
    std::memcpy(counts, world.Live.byDiet, sizeof counts);
#ifndef NDEBUG
    int32_t full[4];
    CountLiveBugs(world, full);
    assert(std::memcmp(counts, full, sizeof counts) == 0 && "live counts out of step");
#endif
  } else {
    CountLiveBugs(world, counts);
  }
  world.Census.PopAbno = static_cast<int16_t>(counts[kAbnormal]);
  world.Census.PopHerb = static_cast<int16_t>(counts[kHerbivore]);
  world.Census.PopCarn = static_cast<int16_t>(counts[kCarnivore]);
  world.Census.PopOmni = static_cast<int16_t>(counts[kOmnivore]);
  world.Census.Population = static_cast<int16_t>(counts[0] + counts[1] + counts[2] + counts[3]);
  if (world.Census.Population > world.Census.PopMax) world.Census.PopMax = world.Census.Population;

  const uint32_t tick = world.TickCount;
  const bool firstOfTick = world.TickCount != world.Census.LastCensusTick;
  if (firstOfTick) {
    uint16_t series[kHistorySeries];
    CurrentSeries(world, series);
    AdvanceLogHistory(world, tick, series);
    AdvanceLinearHistory(world, tick, series);
  }

  for (int d = 0; d < 4; ++d) {
    world.Census.LifespanLimit[d] =
        LifespanLimitFor(counts[d], world.Config.lifespanRange[d], world.Config.lifespanMin[d]);
  }

  if ((tick & 31) == 0 && WatchGraphShown() && Display.drawWatchGraph) {
    Display.drawWatchGraph();
  }
  if (!GraphicsShown()) {
    for (int16_t& shown : world.Census.ShownCounts) shown = -1;
  }
  // The panel compares with ShownCounts, draws what changed and stores what
  // it drew.
  if (MainLoopRunning() && firstOfTick && Display.drawStatisticsPanel) {
    Display.drawStatisticsPanel();
  }
  world.Census.LastCensusTick = world.TickCount;
}
