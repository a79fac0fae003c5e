// Pins the whole simulation to a fixed result: a seeded sandbox run whose
// world, tables and census must hash to a known value.  Any change to a rule,
// a draw or its order shows here; speed work must leave it unchanged.  A
// deliberate change of behaviour updates the value after review.
#include "sim_fixture.h"

TEST(GoldenRun, SeededRunEndsInTheKnownWorld) {
  OwnWorld own;
  World& world = *own.store;
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  ResetShellState();
  ResetSimDisplay();
  SeedRandomWith(world.Rng, 99);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 3); });
  HatchFirstBugs(world, 500);
  RunSandboxTicks(world, 5000);
  EXPECT_EQ(world.Census.Population, 587);
  EXPECT_EQ(WorldHash(world), 16770121036649348872ull);
}
