// A world that runs past 2^31 ticks, and past 2^32 where the counter wraps:
// every rule that reads TickCount takes it modulo a power of two (at most
// 8192, the longest history block), so a run started there must end in the
// same world as a run started at the same tick modulo 8192.  Under the
// sanitizer build the counter's step at 2147483647 is checked as well.
#include "sim_fixture.h"

namespace {

// The same seeded world, its clock set to start, after ticks ticks.
uint64_t WorldAfter(World& world, uint32_t start, int ticks) {
  ResetShellState();
  ResetSimDisplay();
  SeedRandomWith(world.Rng, 7);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 5); });
  HatchFirstBugs(world, 300);
  world.TickCount = start;
  world.Census.LastCensusTick = start;
  RunSandboxTicks(world, ticks);
  EXPECT_EQ(world.TickCount, static_cast<uint32_t>(start + static_cast<uint32_t>(ticks)));
  return WorldHash(world);
}

TEST(TickCountLimit, RulesKeepTheirRhythmPastTheSignedLimitAndTheWrap) {
  OwnWorld own;
  World& world = *own.store;
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  // 300 ticks on either side of the limit cover two regrowths, two chain
  // rebuilds and the 16- and 128-tick steps of the bug tick; the starts are
  // 8192-aligned minus 300, so the long history blocks shift inside the run.
  for (const uint32_t start : {2147483648u - 300u, 4294967295u - 299u}) {
    SCOPED_TRACE(start);
    const uint64_t reference = WorldAfter(world, start % 8192, 600);
    EXPECT_EQ(WorldAfter(world, start, 600), reference);
  }
}

}  // namespace
