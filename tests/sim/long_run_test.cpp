// A long seeded run of the whole tick, checking after every tick what the
// rules guarantee: chains match the live bugs exactly, records stay within
// their ranges, offspring respect the gene cap and the census is a recount.
#include <cstdlib>
#include <set>

#include "sim_fixture.h"

namespace {

// Fewer ticks under the sanitizers, which run the same code several times
// slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kTicks = 6000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kTicks = 6000;
#else
constexpr int kTicks = 30000;
#endif
#else
constexpr int kTicks = 30000;
#endif

void CheckInvariants(World& world, int tick) {
  // Every chain is consistent and holds exactly the live bugs of its cell.
  std::vector<int> seen(kBugSlots, 0);
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    for (int cy = 0; cy < kWorldHeight; ++cy) {
      int prev = 0;
      for (int u = CellHead(world, cx, cy); u != 0; u = world.BugExt[u].chainNext) {
        ASSERT_TRUE(u >= 1 && u <= kMaxBugs) << "tick " << tick;
        ASSERT_EQ(seen[u], 0) << "bug " << u << " twice in chains, tick " << tick;
        seen[u] = 1;
        ASSERT_GT(world.Bugs[u].hp, 0) << "dead bug " << u << " in a chain, tick " << tick;
        ASSERT_EQ(world.Bugs[u].x / 128, cx) << "bug " << u << " tick " << tick;
        ASSERT_EQ(world.Bugs[u].y / 128, cy) << "bug " << u << " tick " << tick;
        ASSERT_EQ(world.BugExt[u].chainPrev, prev) << "bug " << u << " tick " << tick;
        prev = u;
      }
    }
  }
  int counts[4] = {0, 0, 0, 0};
  for (int n = 1; n <= kMaxBugs; ++n) {
    const BugRec& b = world.Bugs[n];
    if (b.hp == 0) continue;
    ++counts[DietOf(world, n)];
    ASSERT_EQ(seen[n], 1) << "live bug " << n << " in no chain, tick " << tick;
    ASSERT_LE(b.hp, MaxHp(world, n)) << n;
    ASSERT_GE(b.energy, 0) << n;
    ASSERT_LE(b.energy, MaxEnergy(world, n)) << n;
    ASSERT_TRUE(b.x >= kMinPos && b.x <= kMaxPosX) << n;
    ASSERT_TRUE(b.y >= kMinPos && b.y <= kMaxPosY) << n;
    ASSERT_LT(b.heading, 8) << n;
    ASSERT_LE(world.BugExt[n].action, 6) << n;
    ASSERT_NE(world.BugExt[n].action, kDefending) << n;
    ASSERT_LE(world.BugExt[n].eggs, EggThreshold(world, n)) << n;
  }
  ASSERT_EQ(world.Census.PopAbno, counts[kAbnormal]);
  ASSERT_EQ(world.Census.PopHerb, counts[kHerbivore]);
  ASSERT_EQ(world.Census.PopCarn, counts[kCarnivore]);
  ASSERT_EQ(world.Census.PopOmni, counts[kOmnivore]);
  ASSERT_EQ(world.Census.Population, counts[0] + counts[1] + counts[2] + counts[3]);
  ASSERT_GE(world.Census.PopMax, world.Census.Population);
  for (int cell = 0; cell < kCellCount; ++cell) {
    ASSERT_LE(world.FoodMap[cell], FoodCapacityOfLevel(world.AltMap[cell] >> 4));
  }
}

TEST(LongRun, InvariantsHoldAfterEveryTick) {
  OwnWorld own;
  World& world = *own.store;
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  ResetShellState();
  ResetSimDisplay();
  SeedRandomWith(world.Rng, 20261222);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 7); });
  HatchFirstBugs(world, 500);
  ASSERT_EQ(world.Census.Population, 500);
  for (int n = 1; n <= 500; ++n) ASSERT_LE(GeneSum(world, n), 30);

  std::vector<int32_t> born(kBugSlots, -1);  // age 0 marks a newborn
  int births = 0, maxPopulation = 0;
  std::set<int> dietsSeen;
  for (int tick = 1; tick <= kTicks; ++tick) {
    RunSimulationTick(world);
    ASSERT_NO_FATAL_FAILURE(CheckInvariants(world, tick));
    for (int n = 1; n <= kMaxBugs; ++n) {
      if (world.Bugs[n].hp > 0 && world.Bugs[n].age <= 1 && born[n] != tick - 1) {
        ++births;
        ASSERT_LE(GeneSum(world, n), 30) << "offspring " << n;
      }
      if (world.Bugs[n].hp > 0 && world.Bugs[n].age <= 1) born[n] = tick;
    }
    maxPopulation = std::max<int>(maxPopulation, world.Census.Population);
    if (world.Census.Population == 0) break;
  }
  // The run is meant to exercise breeding, not just decay.
  EXPECT_GT(births, 100);
  EXPECT_GT(maxPopulation, 500);
  EXPECT_EQ(world.Census.PopMax, maxPopulation);
}

}  // namespace
