// Pins the whole simulation to a fixed result: a seeded sandbox run whose
// world, tables and census must hash to a known value.  Any change to a rule,
// a draw or its order shows here; speed work must leave it unchanged.  A
// deliberate change of behaviour updates the value after review.
#include "sim_fixture.h"

namespace {

uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

uint64_t WorldHash() {
  uint64_t h = 0xCBF29CE484222325ull;
  h = Fnv(h, Sim.AltMap, kCellCount);
  h = Fnv(h, Sim.FoodMap, kCellCount);
  h = Fnv(h, Sim.BugMap, kCellCount);
  h = Fnv(h, Sim.Bugs, sizeof(BugRec) * kBugSlots);
  h = Fnv(h, Sim.BugExt, sizeof(BugExtRec) * kBugSlots);
  h = Fnv(h, &Sim.BugTickCount, sizeof Sim.BugTickCount);
  h = Fnv(h, Census.LifespanLimit, sizeof Census.LifespanLimit);
  h = Fnv(h, Census.PopHistoryLog, sizeof Census.PopHistoryLog);
  h = Fnv(h, Census.PopHistoryLinear, sizeof Census.PopHistoryLinear);
  return h;
}

TEST(GoldenRun, SeededRunEndsInTheKnownWorld) {
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  ResetShellState();
  ResetSimDisplay();
  SeedRandomWith(99);
  BuildSandboxWorld([](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 3); });
  HatchFirstBugs(500);
  RunSandboxTicks(5000);
  EXPECT_EQ(Census.Population, 587);
  EXPECT_EQ(WorldHash(), 16770121036649348872ull);
}

}  // namespace
