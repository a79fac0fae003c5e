// The simulation's tick against the plain reference (reference_*.cpp): from
// the same seeded world and generator, each runs one tick, and every byte of
// the grids, tables, census, histories, shell state and generator must agree
// after every tick, along with every call through the display seam.  The
// worlds reach the cases where the fast code departs furthest from the plain
// rules: display hooks that draw and switch the tracked bug, egg counters
// that count in units, a full table that evicts, the minimum-share rules and
// outputs that Lemire's method rejects.
#include "reference_tick.h"

#include <cstdlib>

#include "reference_harness.h"
#include "sim_fixture.h"

namespace {

using reference::HookScript;
using reference::Seen;

// The sanitizer build runs a tenth of the ticks.
#ifdef LARVIUM_SANITIZED
constexpr int kTickScale = 10;
#else
constexpr int kTickScale = 1;
#endif
constexpr int Ticks(int releaseTicks) {
  return releaseTicks / kTickScale;
}

// The pacing wait's spare time varies from tick to tick, so that the bug
// loop's display upkeep (at IdleCount below 2) runs on some ticks.
void VaryIdleCount(int tick) {
  Shell.IdleCount = tick % 4 == 3 ? 10 : tick % 2;
}

// Makes every live bug adult and every female's egg close to fertile, so
// that courtship and hatching start within a few dozen ticks.
void Ripen(World& world) {
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    world.Bugs[n].age = Maturation(world, n) + 1 + (n * 97) % 1500;
    if (GenderOf(world, n) == 0) {
      const int fertileAt = EggThreshold(world, n);
      world.BugExt[n].eggs = static_cast<uint8_t>(fertileAt > 4 ? fertileAt - 1 - n % 4 : 0);
    }
  }
}

class ReferenceTick : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform_);
    ResetShellState();
    ResetSimDisplay();
    Seen = {};
  }
  void TearDown() override { ResetSimDisplay(); }

  // A sandbox world with first-generation bugs, ripened, running as in the
  // main loop with graphics on in the given view mode.
  void MakeWorld(uint32_t terrain, uint64_t seed, int bugs, int viewMode,
                 const HookScript& script) {
    SeedRandomWith(world.Rng, seed);
    BuildSandboxWorld(world,
                      [terrain](int cx, int cy) { return SandboxTerrainLevel(cx, cy, terrain); });
    HatchFirstBugs(world, bugs);
    Ripen(world);
    Shell.SimRunning = true;
    Shell.GraphicsOn = true;
    Shell.ViewMode = static_cast<uint8_t>(viewMode);
    reference::InstallReferenceHooks(script);
  }

  HeadlessPlatform platform_;
  OwnWorld own_;
  World& world = *own_.store;
};

TEST_F(ReferenceTick, ViewportWithHooksThatDrawAndSwitchTheTrackedBug) {
  MakeWorld(3, 11, 1500, 0, {.draws = true, .switchTracking = true});
  Shell.TrackedBug = 7;
  EXPECT_EQ(reference::RunSideBySide(Ticks(5000), VaryIdleCount), "");
  EXPECT_GT(Seen.hatches, 0);
  EXPECT_GT(Seen.trackedReleased, 0);
}

TEST_F(ReferenceTick, LiveMapWithHooksThatDraw) {
  MakeWorld(5, 12, 1500, 1, {.draws = true, .switchTracking = true});
  EXPECT_EQ(reference::RunSideBySide(Ticks(5000), VaryIdleCount), "");
  EXPECT_GT(Seen.deaths, 0);
}

TEST_F(ReferenceTick, WatchModeAcrossTheHistoriesLongestShift) {
  // 8192 moves every block of the log history and the linear one.
  MakeWorld(7, 13, 1000, 2, {.draws = true, .switchTracking = true});
  world.TickCount = 8192 - 100;
  world.Census.LastCensusTick = world.TickCount;
  EXPECT_EQ(reference::RunSideBySide(Ticks(4000), VaryIdleCount), "");
}

TEST_F(ReferenceTick, ViewModesAndGraphicsSwitchedInsideTheTick) {
  MakeWorld(9, 14, 1500, 0, {.draws = true, .switchTracking = true, .switchViews = true});
  EXPECT_EQ(reference::RunSideBySide(Ticks(4000), VaryIdleCount), "");
}

TEST_F(ReferenceTick, IncubationAboveTheEggCountersRange) {
  SeedRandomWith(world.Rng, 15);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 2); });
  const int16_t incubation[4] = {300, 500, 260, 410};
  for (int d = 0; d < 4; ++d) world.Config.incubation[d] = incubation[d];
  HatchFirstBugs(world, 1500);
  Ripen(world);
  reference::InstallReferenceHooks({.draws = true});
  EXPECT_EQ(reference::RunSideBySide(Ticks(3000), VaryIdleCount), "");
  EXPECT_GT(Seen.countedEggStepsAbove255, 0);
  EXPECT_GT(Seen.hatches, 0);
}

// Between ticks the table is filled up again with first-generation bugs,
// so that every hatch in the tick finds it full.
void HoldAtTheCap(int tick) {
  World& world = ProgramWorld();
  VaryIdleCount(tick);
  while (world.Census.Population < kMaxBugs) HatchBug(world, 0, 0);
}

TEST_F(ReferenceTick, TableHeldAtTheCapEvicts) {
  MakeWorld(4, 16, kMaxBugs, 0, {.draws = true, .switchTracking = true});
  ASSERT_EQ(world.Census.Population, kMaxBugs);
  EXPECT_EQ(reference::RunSideBySide(Ticks(1500), HoldAtTheCap), "");
  EXPECT_GT(Seen.evictions, 0);
  EXPECT_GT(Seen.noSlot, 0);
}

TEST_F(ReferenceTick, MinimumShareRules) {
  struct Case {
    const char* name;
    int minHerb, minCarn;
    bool mostlyCarnivores;
  };
  for (const Case& c :
       {Case{"too few carnivores", 20, 0, false}, Case{"too few herbivores", 0, 20, true}}) {
    SCOPED_TRACE(c.name);
    Seen = {};
    MakeWorld(6, 17, 2000, 0, {.draws = true});
    world.Config.minHerbPercent = static_cast<int16_t>(c.minHerb);
    world.Config.minCarnPercent = static_cast<int16_t>(c.minCarn);
    if (c.mostlyCarnivores) {
      for (int n = 1; n <= kMaxBugs; ++n) {
        if (world.Bugs[n].hp == 0 || n % 10 == 0) continue;
        world.BugExt[n].traits =
            static_cast<uint16_t>((world.BugExt[n].traits & ~0xC0) | kCarnivore << 6);
      }
      Ripen(world);  // the carnivores' eggs count to their own incubation
      RunCensus(world);
    }
    EXPECT_EQ(reference::RunSideBySide(Ticks(2000), VaryIdleCount), "");
    if (c.mostlyCarnivores) {
      EXPECT_GT(Seen.herbivoreShareRule, 0);
    } else {
      EXPECT_GT(Seen.carnivoreShareRule, 0);
    }
  }
}

TEST_F(ReferenceTick, DrawsThatLemiresMethodRejects) {
  // Slot 1 is a plant eater far below its hunger level with nothing in view,
  // so its tick's first draws are the four hunger tests, Random(100) first.
  // The counters were found by a search over the generator's outputs: from
  // the first, that Random(100) takes a rejected output; from the second, the
  // Random(70) after it does.
  for (const uint64_t counter : {uint64_t{4351781}, uint64_t{156680048}}) {
    SCOPED_TRACE(counter);
    Seen = {};
    MakeWorld(8, 18, 300, 0, {});
    world.BugExt[1].traits =
        static_cast<uint16_t>((world.BugExt[1].traits & ~0xC0) | kHerbivore << 6);
    world.BugExt[1].action = kForaging;
    world.BugExt[1].target = 0;
    world.Bugs[1].energy = static_cast<int16_t>(HungerLevel(world, 1) - 400);
    world.TickCount = 1;
    world.Census.LastCensusTick = 1;
    world.Rng.counter = counter;
    EXPECT_EQ(reference::RunSideBySide(1), "");
    EXPECT_EQ(Seen.rejectedDraws, 1);
    EXPECT_EQ(reference::RunSideBySide(Ticks(300), VaryIdleCount), "");
  }
  // Regrowth: a bugless world of level 8 cells with no food, whose first
  // cell's fifth output is rejected (Random(7)) from this counter.
  Seen = {};
  BuildSandboxWorld(world, [](int, int) { return 8; });
  for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = 0;
  world.TickCount = 4;
  world.Census.LastCensusTick = 4;
  world.Rng.counter = 4266000702;
  EXPECT_EQ(reference::RunSideBySide(1), "");
  EXPECT_GE(Seen.rejectedDraws, 1);
}

TEST_F(ReferenceTick, FirstGenerationHatches) {
  // World creation's hatches without parents, compared hatch by hatch: into
  // an empty table, into a full one (which evicts the oldest bug of any
  // diet), and into a world whose north-west search area is all water.
  auto simulation = [] { HatchBug(ProgramWorld(), 0, 0); };
  auto plain = [] { reference::HatchBug(0, 0); };
  SeedRandomWith(world.Rng, 19);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 3); });
  reference::InstallReferenceHooks({});
  for (int i = 0; i < 500; ++i) ASSERT_EQ(reference::RunBoth(simulation, plain), "") << i;
  HatchFirstBugs(world, kMaxBugs - 10 - world.Census.Population);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(reference::RunBoth(simulation, plain), "") << i;
  EXPECT_EQ(Seen.evictions, 20);

  Seen = {};
  BuildSandboxWorld(world, [](int cx, int cy) { return cx <= 125 && cy <= 90 ? 0 : 5; });
  EXPECT_EQ(reference::RunBoth(simulation, plain), "");
  EXPECT_EQ(Seen.noSlot, 1);
}

// Many seeded worlds for a long time, for a run by hand:
//   LARVIUM_LONG_TESTS=1 build/tests/test_sim --gtest_filter='ReferenceTickLong.*'
// (or LARVIUM_LONG_TESTS=1 ctest --preset default -R ReferenceTickLong).
TEST(ReferenceTickLong, ManySeededWorlds) {
  if (std::getenv("LARVIUM_LONG_TESTS") == nullptr) GTEST_SKIP() << "set LARVIUM_LONG_TESTS=1";
  HeadlessPlatform platform;
  OwnWorld own;
  World& world = *own.store;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    InstallPlatform(&platform);
    ResetShellState();
    ResetSimDisplay();
    SeedRandomWith(world.Rng, seed);
    BuildSandboxWorld(world, [seed](int cx, int cy) {
      return SandboxTerrainLevel(cx, cy, static_cast<uint32_t>(seed));
    });
    HatchFirstBugs(world, 500);
    Shell.SimRunning = true;
    Shell.GraphicsOn = true;
    Shell.ViewMode = static_cast<uint8_t>(seed % 3);
    reference::InstallReferenceHooks(
        {.draws = true, .switchTracking = true, .switchViews = seed % 2 == 0});
    ASSERT_EQ(reference::RunSideBySide(30000, VaryIdleCount), "");
  }
  ResetSimDisplay();
}

}  // namespace
