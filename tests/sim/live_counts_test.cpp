// The live counts a tick keeps in step: inside the stretch every hatch,
// eviction and death must leave the census and the slot search exactly where
// counting afresh leaves them, and outside it the census must count afresh.
#include "sim/live_counts.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "sim_fixture.h"

namespace {

class LiveCountsTest : public SimTest {
 protected:
  // Live bugs of each diet, counted here field by field.
  std::vector<int> CountedByHand() {
    std::vector<int> counts(4, 0);
    for (int n = 1; n <= kMaxBugs; ++n) {
      if (world.Bugs[n].hp != 0) ++counts[DietOf(world, n)];
    }
    return counts;
  }
  std::vector<int> CensusCounts() {
    return {world.Census.PopAbno, world.Census.PopHerb, world.Census.PopCarn, world.Census.PopOmni};
  }
};

// A table and what is done to it: slots 1..live hold bugs (Herbivores, with a
// Carnivore in every 7th slot and an Omnivore in every 50th unless oneDiet),
// ages spread with ties, the listed slots left free; then hatches and damage.
struct Step {
  bool hatch;  // HatchBug(a, b), else DamageBug(a, b)
  int a, b;
};
struct Scenario {
  const char* name;
  int live;
  std::vector<int> freeSlots;
  bool oneDiet;
  std::vector<Step> steps;
};

void FillTable(World& world, const Scenario& s) {
  for (int n = 1; n <= s.live; ++n) {
    BugSpec b;
    b.diet =
        s.oneDiet ? kHerbivore : (n % 50 == 0 ? kOmnivore : (n % 7 == 0 ? kCarnivore : kHerbivore));
    b.age = (n * 37) % 1500;  // 0 for some, equal ages in many slots
    b.x = 64 * 128 + n % 97;
    b.male = n % 2;
    PlaceBug(world, n, b);
  }
  for (int n : s.freeSlots) {
    world.Bugs[n].hp = 0;
    ChainRemove(world, n);
  }
}

// The census after every step and the tables, the generator and the census at
// the end, with the steps run inside the stretch or outside it.
struct Outcome {
  std::vector<std::vector<int32_t>> censusAfterStep;
  std::vector<uint8_t> tables;
  std::vector<uint64_t> nextDraws;
  bool operator==(const Outcome&) const = default;
};

Outcome RunSteps(World& world, const Scenario& s, bool inStep) {
  BuildSandboxWorld(world, [](int, int) { return 1; });
  FillTable(world, s);
  SeedRandomWith(world.Rng, 5);
  RunCensus(world);
  Outcome out;
  {
    std::optional<LiveCountsInStep> stretch;
    if (inStep) stretch.emplace(world);
    for (const Step& step : s.steps) {
      if (step.hatch) {
        HatchBug(world, step.a, step.b);
      } else {
        DamageBug(world, step.a, step.b);
        RunCensus(world);
      }
      std::vector<int32_t> c = {world.Census.Population, world.Census.PopMax,
                                world.Census.PopAbno,    world.Census.PopHerb,
                                world.Census.PopCarn,    world.Census.PopOmni};
      for (int32_t limit : world.Census.LifespanLimit) c.push_back(limit);
      out.censusAfterStep.push_back(c);
    }
  }
  const auto* bugs = reinterpret_cast<const uint8_t*>(world.Bugs);
  const auto* ext = reinterpret_cast<const uint8_t*>(world.BugExt);
  out.tables.assign(bugs, bugs + sizeof(BugRec) * kBugSlots);
  out.tables.insert(out.tables.end(), ext, ext + sizeof(BugExtRec) * kBugSlots);
  RandomState copy = world.Rng;
  for (int i = 0; i < 4; ++i) out.nextDraws.push_back(RandomNext64Of(copy));
  return out;
}

TEST_F(LiveCountsTest, InsideATickHatchesEvictionsAndDeathsGiveTheFullCountResults) {
  const Scenario scenarios[] = {
      {"full table: offspring evict the oldest of another diet",
       kMaxBugs,
       {},
       false,
       {{true, 1, 2}, {true, 3, 4}, {true, 7, 8}, {true, 14, 16}}},
      {"a death frees the slot the next hatch takes; the one after evicts",
       kMaxBugs,
       {},
       false,
       {{false, 1234, 255}, {true, 1, 2}, {true, 1, 2}}},
      {"free slots fill lowest first, deaths below and above them included",
       kMaxBugs,
       {100, 2000},
       false,
       {{false, 50, 255},
        {true, 1, 2},
        {true, 1, 2},
        {false, 3000, 255},
        {true, 1, 2},
        {true, 1, 2},
        {true, 1, 2}}},
      {"first generation into a full table", kMaxBugs, {}, false, {{true, 0, 0}, {true, 0, 0}}},
      {"no bug of another diet: no hatch until one dies",
       kMaxBugs,
       {},
       true,
       {{true, 1, 2}, {false, 10, 255}, {true, 1, 2}, {true, 1, 2}}},
      {"damage that does not kill, to a free slot, and to the last slot",
       3999,
       {},
       false,
       {{false, 5, 1}, {false, 4000, 3}, {false, 3999, 255}, {true, 0, 0}, {true, 1, 2}}},
      {"one diet with room: no eviction needed", 10, {3}, true, {{true, 1, 2}, {true, 1, 2}}},
  };
  for (const Scenario& s : scenarios) {
    const Outcome counted = RunSteps(world, s, false);
    const Outcome kept = RunSteps(world, s, true);
    EXPECT_TRUE(kept == counted) << s.name;
    EXPECT_EQ(CensusCounts(), CountedByHand()) << s.name;
  }
}

TEST_F(LiveCountsTest, KeptInStepThroughACrowdedRun) {
  // A full table hatching and dying every tick; the table is filled up again
  // before each tick, so hatches inside it also find it full and evict.  The
  // user-interface service runs every 64 bug ticks inside the loop, where it
  // compares the kept counts with a full count.
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 7); });
  SeedRandomWith(world.Rng, 42);
  static int checks = 0;
  static int outOfStep = 0;
  checks = outOfStep = 0;
  Display.serviceUserInterface = [] {
    World& shown = ProgramWorld();
    if (!shown.Live.inStep) return;
    ++checks;
    int32_t full[4];
    CountLiveBugs(shown, full);
    const int total = full[0] + full[1] + full[2] + full[3];
    if (std::memcmp(full, shown.Live.byDiet, sizeof full) != 0 || total != shown.Live.total)
      ++outOfStep;
    for (int n = 1; n < shown.Live.lowestFree && n <= kMaxBugs; ++n) {
      if (shown.Bugs[n].hp == 0) {
        ++outOfStep;
        break;
      }
    }
  };
  HatchFirstBugs(world, kMaxBugs);
  // Grown up, and the females carrying fertile eggs, so mating starts at once.
  for (int n = 1; n <= kMaxBugs; ++n) {
    world.Bugs[n].age = 2200 + n % 300;
    if (GenderOf(world, n) == 0)
      world.BugExt[n].eggs = static_cast<uint8_t>(EggThreshold(world, n));
  }
  int hatchedIntoTakenSlots = 0;
  for (int tick = 0; tick < 200; ++tick) {
    while (world.Census.Population < kMaxBugs) HatchBug(world, 0, 0);
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(world.Bugs),
                                      reinterpret_cast<uint8_t*>(world.Bugs + kBugSlots));
    RunSimulationTick(world);
    ASSERT_EQ(CensusCounts(), CountedByHand()) << "tick " << tick;
    ASSERT_EQ(world.Census.Population, world.Live.total) << "tick " << tick;
    // A newborn of this tick in a slot that held a live bug when the tick
    // began came in by eviction or after a death earlier in the tick.
    for (int n = 1; n <= kMaxBugs; ++n) {
      const BugRec& b = world.Bugs[n];
      BugRec was;
      std::memcpy(&was, before.data() + sizeof(BugRec) * n, sizeof was);
      if (b.hp != 0 && was.hp != 0 && b.age <= 1 && was.age > 1) ++hatchedIntoTakenSlots;
    }
  }
  EXPECT_EQ(outOfStep, 0);
  EXPECT_GT(checks, 10000);
  EXPECT_GT(hatchedIntoTakenSlots, 20);
}

TEST_F(LiveCountsTest, OutsideATickTheCensusAndTheSlotSearchCountAfresh) {
  // Tables written directly between ticks, as the loader, world generation
  // and tests do, after a tick that kept counts: the next census and hatch see
  // the writes.
  BugSpec s;
  for (int n = 1; n <= 5; ++n) PlaceBug(world, n, s);
  RunSimulationTick(world);
  EXPECT_FALSE(world.Live.inStep);
  world.Bugs[2].hp = 0;
  ChainRemove(world, 2);
  s.diet = kCarnivore;
  PlaceBug(world, 9, s);
  RunCensus(world);
  EXPECT_EQ(CensusCounts(), CountedByHand());
  EXPECT_EQ(world.Census.Population, 5);
  HatchBug(world, 0, 0);
  EXPECT_NE(world.Bugs[2].hp, 0) << "the lowest free slot is the one written free";
  EXPECT_EQ(world.Census.Population, 6);
}

TEST_F(LiveCountsTest, AnExceptionLeavingATickEndsTheStretch) {
  BugSpec s;
  for (int n = 1; n <= 5; ++n) PlaceBug(world, n, s);
  Display.drawViewport = [] { throw ProgramExit{3}; };
  EXPECT_THROW(RunSimulationTick(world), ProgramExit);
  EXPECT_FALSE(world.Live.inStep);
  Display.drawViewport = nullptr;
  world.Bugs[1].hp = 0;
  ChainRemove(world, 1);
  RunCensus(world);
  EXPECT_EQ(world.Census.Population, 4);
}

}  // namespace
