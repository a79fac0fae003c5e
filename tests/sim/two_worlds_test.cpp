// Nothing of a world lives outside its World: two worlds stepped tick by tick
// in turn in one process each end exactly where the same world ends when it
// is stepped alone.
#include "sim_fixture.h"

namespace {

// The sanitizer build runs a tenth of the ticks.
#ifdef LARVIUM_SANITIZED
constexpr int kTicks = 60;
#else
constexpr int kTicks = 600;
#endif

struct Outcome {
  uint64_t hash = 0;
  uint32_t tickCount = 0;
  uint64_t generator = 0;
  int16_t population = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(World& world) {
  return {WorldHash(world), world.TickCount, world.Rng.counter, world.Census.Population};
}

void MakeWorld(World& world, uint64_t seed, uint32_t terrain) {
  SeedRandomWith(world.Rng, seed);
  BuildSandboxWorld(world,
                    [terrain](int cx, int cy) { return SandboxTerrainLevel(cx, cy, terrain); });
  HatchFirstBugs(world, 500);
}

Outcome SteppedAlone(uint64_t seed, uint32_t terrain) {
  auto world = std::make_unique<World>();
  MakeWorld(*world, seed, terrain);
  RunSandboxTicks(*world, kTicks);
  return OutcomeOf(*world);
}

TEST(TwoWorlds, SteppedInTurnEachEqualsItselfSteppedAlone) {
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  ResetShellState();
  ResetSimDisplay();
  const Outcome aloneA = SteppedAlone(5, 2);
  const Outcome aloneB = SteppedAlone(6, 9);
  ASSERT_NE(aloneA.hash, aloneB.hash) << "the two worlds must differ for the test to mean anything";

  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  MakeWorld(*a, 5, 2);
  MakeWorld(*b, 6, 9);
  for (int t = 0; t < kTicks; ++t) {
    RunSimulationTick(*a);
    RunSimulationTick(*b);
  }
  EXPECT_EQ(OutcomeOf(*a), aloneA);
  EXPECT_EQ(OutcomeOf(*b), aloneB);
}

}  // namespace
