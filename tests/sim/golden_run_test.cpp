// Pins the whole simulation to a fixed result: a seeded sandbox run whose
// world, tables and census must hash to a known value.  Any change to a rule,
// a draw or its order shows here; speed work must leave it unchanged.  A
// deliberate change of behaviour updates the value after review.
#include "sim_fixture.h"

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
