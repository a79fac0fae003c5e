// The behaviour tick: incubation, healing, metabolism, perception, the target
// check, end-of-tick damage, display upkeep and the shared operations.
#include <vector>

#include "sim_fixture.h"

namespace {

class BehaviourTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Lifespans far away, so old age draws but never strikes unless asked.
    for (int32_t& limit : world.Census.LifespanLimit) limit = 1 << 30;
    world.TickCount = 1;  // no egg or healing step unless a test asks
  }
};

TEST_F(BehaviourTest, EggsAdvanceEverySixteenTicksForOlderFertileReadyFemales) {
  struct Case {
    int tick, male, age, energy, eggs, incubation;
    bool advances;
  };
  const Case cases[] = {
      {0, 0, 729, 5000, 0, 100, true},    {1, 0, 729, 5000, 0, 100, false},
      {16, 0, 729, 5000, 99, 100, true},  {0, 0, 728, 5000, 0, 100, false},  // not older
      {0, 0, 729, 101, 0, 100, true},     {0, 0, 729, 100, 0, 100, false},
      {0, 0, 729, 5000, 100, 100, false}, {0, 1, 729, 5000, 0, 100, false},   // male
      {0, 0, 729, 5000, 0, 500, true},    {16, 0, 729, 5000, 0, 500, false},  // every 2nd step
      {32, 0, 729, 5000, 249, 500, true}, {32, 0, 729, 5000, 250, 500, false},
  };
  for (const Case& c : cases) {
    world.Config.incubation[kHerbivore] = static_cast<int16_t>(c.incubation);
    world.TickCount = c.tick;
    BugSpec s;
    s.male = c.male;
    s.age = c.age;
    s.energy = c.energy;
    s.eggs = c.eggs;
    s.intel = 1;
    PlaceBug(world, 1, s);
    BugTick(world, 1);
    const int cost = c.advances ? 16 * EggScaleFor(c.incubation) : 0;
    EXPECT_EQ(world.BugExt[1].eggs, c.eggs + (c.advances ? 1 : 0)) << "case tick " << c.tick;
    // Metabolism takes one more; no step was taken by a resting bug.
    EXPECT_EQ(world.Bugs[1].energy, c.energy - cost - 1) << "case tick " << c.tick;
    EXPECT_EQ(int32_t{world.Bugs[1].age}, c.age + 1);
    ChainRemove(world, 1);
  }
}

TEST_F(BehaviourTest, HealingEvery128Ticks) {
  for (int tick : {128, 129}) {
    world.TickCount = tick;
    BugSpec s;
    s.hp = 2;
    s.energy = 1000;
    s.male = 1;
    PlaceBug(world, 1, s);
    BugTick(world, 1);
    EXPECT_EQ(world.Bugs[1].hp, tick == 128 ? 3 : 2);
    EXPECT_EQ(world.Bugs[1].energy, tick == 128 ? 949 : 999);
    ChainRemove(world, 1);
  }
}

TEST_F(BehaviourTest, StarvingBugLosesNoEnergyAndAHitPointOneTimeIn150) {
  BugSpec s;
  s.energy = 0;
  s.male = 1;
  s.action = kForaging;  // on a bare cell INT 4 turns to Moving without a draw
  world.FoodMap[CellIndexOf(64, 64)] = 0;
  PlaceBug(world, 1, s);
  // Target check (energy below hunger): four hunger draws, each hit sets
  // Foraging; then the foraging step; then starvation and old age.
  SeedWhere(world, [&] {
    return RandomInt(world, 100) != 0 && RandomInt(world, 70) != 0 && RandomInt(world, 50) != 0 &&
           RandomInt(world, 20) != 0 && RandomInt(world, 150) == 0;
  });
  DrawLog log(world);
  BugTick(world, 1);
  log.Replay({100, 70, 50, 20, 150});  // old age is far: no Random(10)
  EXPECT_EQ(world.Bugs[1].energy, 0);
  EXPECT_EQ(world.Bugs[1].hp, MaxHp(world, 1) - 1);
}

TEST_F(BehaviourTest, OldAgeStrikesFromTheLimit) {
  world.Census.LifespanLimit[kHerbivore] = 5000;
  BugSpec s;
  s.age = 4999;  // 5000 after ageing
  s.male = 1;
  s.hp = 1;
  PlaceBug(world, 1, s);
  Shell.TrackedBug = 1;
  InstallCountingSeam();
  SeedWhere(world, [&] {
    return RandomInt(world, 16) >= 8 && RandomInt(world, 40) != 0 && RandomInt(world, 40) != 0 &&
           RandomInt(world, 10) == 0;
  });
  DrawLog log(world);
  BugTick(world, 1);
  log.Replay({16, 40, 40, 10});
  EXPECT_EQ(world.Bugs[1].hp, 0);
  EXPECT_EQ(CellHead(world, 64, 64), 0);
  // The tracked bug died: the view stays where it was, tracking ends.
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(gSeam.showFull, 1);
  EXPECT_EQ(Shell.ViewX, world.Bugs[1].x / 4);
  EXPECT_EQ(Shell.ViewY, world.Bugs[1].y / 4);
}

TEST_F(BehaviourTest, DamageBugRules) {
  BugSpec s;
  s.hp = 5;
  PlaceBug(world, 1, s);
  DamageBug(world, 1, 2);
  EXPECT_EQ(world.Bugs[1].hp, 3);
  EXPECT_EQ(CellHead(world, 64, 64), 1);
  DamageBug(world, 1, 9);  // more than it has
  EXPECT_EQ(world.Bugs[1].hp, 0);
  EXPECT_EQ(CellHead(world, 64, 64), 0);
  world.BugExt[1].chainNext = 77;  // a dead bug is not unlinked twice
  DamageBug(world, 1, 1);
  EXPECT_EQ(world.BugExt[1].chainNext, 77);
}

TEST_F(BehaviourTest, FindNearestBugSeesOnlyWithinRangeAndPrefersTheFirstOfEqualOnes) {
  BugSpec s;
  s.vis = 1;  // range 160: cells within 1
  s.x = 30;
  s.y = 30;
  PlaceBug(world, 1, s);
  BugSpec far = s;
  far.x = 30 + 160;  // exactly the range: not seen
  PlaceBug(world, 2, far);
  EXPECT_EQ(FindNearestBug(world, 1), 0);
  BugSpec near = s;
  near.x = 30 + 159;
  PlaceBug(world, 3, near);
  EXPECT_EQ(FindNearestBug(world, 1), 3);
  // Equal distances: the first in scan order (cell x outer, y inner, chain
  // order within a cell) wins.
  BugSpec a = s, b = s;
  a.x = 30 + 100;  // cell (1, 0)
  b.y = 30 + 100;  // cell (0, 1), scanned first
  PlaceBug(world, 4, a);
  PlaceBug(world, 5, b);
  EXPECT_EQ(FindNearestBug(world, 1), 5);
  world.Bugs[5].hp = 0;  // dead bugs are skipped even while still in a chain
  EXPECT_EQ(FindNearestBug(world, 1), 4);
  // A looping chain is walked at most 200 bugs deep.
  world.BugExt[4].chainNext = 4;
  EXPECT_EQ(FindNearestBug(world, 1), 4);
}

TEST_F(BehaviourTest, ChebyshevDistance) {
  EXPECT_EQ(ChebyshevDistance(-30, 20), 30);
  EXPECT_EQ(ChebyshevDistance(5, -40), 40);
  EXPECT_EQ(ChebyshevDistance(0, 0), 0);
}

class PerceptionTest : public BehaviourTest {
 protected:
  // Hunter or suitor 1 at the centre, other bug 2 close by.
  void PlacePair(const BugSpec& self, BugSpec other) {
    other.x = self.x + 50;
    other.y = self.y;
    PlaceBug(world, 1, self);
    PlaceBug(world, 2, other);
  }
  // A seed whose first two draws pass perception's chance (at INT 4).
  bool Notices() { return RandomInt(world, 16) < 8 && RandomInt(world, 8) == 0; }
};

TEST_F(PerceptionTest, HuntingRules) {
  struct Case {
    int diet, otherDiet, male, otherMale, energy;
    bool attacks;
  };
  const Case cases[] = {
      {kCarnivore, kHerbivore, 0, 0, 1000, true},
      {kHerbivore, kHerbivore, 1, 1, 1000, false},  // a Herbivore never attacks
      {kCarnivore, kCarnivore, 1, 1, 50, true},     // same gender, starving
      {kCarnivore, kCarnivore, 1, 0, 50, false},    // male and female never fight
      {kOmnivore, kAbnormal, 0, 1, 1000, true},
  };
  for (const Case& c : cases) {
    BugSpec self;
    self.diet = c.diet;
    self.male = c.male;
    self.energy = c.energy;
    BugSpec other;
    other.diet = c.otherDiet;
    other.male = c.otherMale;
    other.intel = 1;
    PlacePair(self, other);
    SeedWhere(world, [&] {
      if (!Notices()) return false;
      if (c.otherDiet != kAbnormal && c.otherDiet != kHerbivore && c.energy >= 100) {
        return RandomInt(world, 4) == 0;
      }
      return true;
    });
    BugTick(world, 1);
    EXPECT_EQ(world.BugExt[1].action == kAttacking, c.attacks) << c.diet << "/" << c.otherDiet;
    ChainRemove(world, 1);
    ChainRemove(world, 2);
  }
}

TEST_F(PerceptionTest, ASatedCarnivoreHuntsOnlyWithOneChanceIn32) {
  BugSpec self;
  self.diet = kCarnivore;
  self.energy = 6000;  // above HungerLevel 2200
  BugSpec prey;
  prey.intel = 1;
  PlacePair(self, prey);
  SeedWhere(world, [&] { return Notices() && RandomInt(world, 32) != 0; });
  BugTick(world, 1);
  EXPECT_NE(world.BugExt[1].action, kAttacking);
  PlacePair(self, prey);
  SeedWhere(world, [&] { return Notices() && RandomInt(world, 32) == 0; });
  BugTick(world, 1);
  EXPECT_EQ(world.BugExt[1].action, kAttacking);
  EXPECT_EQ(world.BugExt[1].target, 2);
}

TEST_F(PerceptionTest, PreyThatNoticesFlees) {
  BugSpec self;
  self.diet = kCarnivore;
  self.energy = 1000;
  BugSpec prey;
  prey.intel = 8;
  PlacePair(self, prey);
  SeedWhere(world, [&] { return Notices() && RandomInt(world, 20) < 8; });
  BugTick(world, 1);
  EXPECT_EQ(world.BugExt[2].action, kFleeing);
  EXPECT_EQ(world.BugExt[2].target, 1);
}

TEST_F(PerceptionTest, CourtshipByIntelligence) {
  struct Case {
    int intel, otherAge, otherEggs, otherMale;
    bool courts;
  };
  const Case cases[] = {
      {3, 0, 0, 0, true},   {4, 0, 0, 0, true},     {5, 0, 0, 0, false},
      {5, 728, 0, 0, true}, {8, 2000, 0, 0, false}, {8, 0, 100, 0, true},
  };
  for (const Case& c : cases) {
    BugSpec self;
    self.male = 1;
    self.age = 728;  // exactly adult is adult for courtship
    self.intel = c.intel;
    BugSpec other;
    other.age = c.otherAge;
    other.eggs = c.otherEggs;
    other.male = c.otherMale;
    PlacePair(self, other);
    SeedWhere(world,
              [&] { return RandomInt(world, 16) < c.intel + 4 && RandomInt(world, 8) == 0; });
    BugTick(world, 1);
    EXPECT_EQ(world.BugExt[1].action == kMating, c.courts) << "INT " << c.intel;
    ChainRemove(world, 1);
    ChainRemove(world, 2);
  }
}

TEST_F(PerceptionTest, OnlyFertileCarnivoreFemalesCourt) {
  struct Case {
    int diet, eggs;
    bool courts;
  };
  const Case cases[] = {
      {kCarnivore, 150, true}, {kCarnivore, 149, false}, {kHerbivore, 100, false}};
  for (const Case& c : cases) {
    BugSpec self;
    self.diet = c.diet;
    self.age = 728;
    self.eggs = c.eggs;
    self.energy = 6000;  // a sated Carnivore: no hunt unless Random(32) = 0
    BugSpec other = self;
    other.male = 1;
    other.eggs = 0;
    PlacePair(self, other);
    SeedWhere(world,
              [&] { return Notices() && (c.diet != kCarnivore || RandomInt(world, 32) != 0); });
    BugTick(world, 1);
    // Her Mating step in the same tick calls the male and lets her rest.
    EXPECT_EQ(world.BugExt[2].action == kMating, c.courts) << c.diet << " eggs " << c.eggs;
    EXPECT_EQ(world.BugExt[2].target == 1, c.courts);
    ChainRemove(world, 1);
    ChainRemove(world, 2);
  }
}

TEST_F(BehaviourTest, AStaleTargetIsDroppedAndHungerStartsForaging) {
  BugSpec s;
  s.action = kAttacking;
  s.target = 9;     // not live
  s.energy = 1000;  // below every hunger test's level
  s.diet = kOmnivore;
  s.intel = 1;
  PlaceBug(world, 1, s);
  world.FoodMap[CellIndexOf(64, 64)] = 0;
  // The first hunger test passes; a bare cell keeps an INT 1 forager foraging
  // unless its Random(10) is 0.
  SeedWhere(world, [&] {
    return RandomInt(world, 100) == 0 && RandomInt(world, 70) != 0 && RandomInt(world, 50) != 0 &&
           RandomInt(world, 20) != 0 && RandomInt(world, 10) != 0;
  });
  BugTick(world, 1);
  EXPECT_EQ(world.BugExt[1].target, 0);
  EXPECT_EQ(world.BugExt[1].action, kForaging);
}

TEST_F(BehaviourTest, DisplayUpkeepWhenTheLastTickLeftNoSpareTime) {
  InstallCountingSeam();
  BugSpec s;
  s.male = 1;
  PlaceBug(world, 1, s);
  PlaceBug(world, 2, s);
  Shell.TrackedBug = 1;
  Shell.IdleCount = 1;
  world.BugTickCount = 62;
  BugTick(world, 1);  // the tracked bug: viewport, even though the count is 63
  BugTick(world, 2);  // BugTickCount 64: the user interface
  BugTick(world, 2);
  EXPECT_EQ(gSeam.drawViewport, 1);
  EXPECT_EQ(gSeam.serviceUserInterface, 1);
  Shell.IdleCount = 2;
  world.BugTickCount = 127;
  BugTick(world, 1);
  BugTick(world, 2);
  EXPECT_EQ(gSeam.drawViewport, 1);
  EXPECT_EQ(gSeam.serviceUserInterface, 1);
}

// The loop skips the upkeep's tests between the bugs that may need it; it
// must still do what each bug tick's own tests say, also after the user
// interface picks another tracked bug in the middle of the loop.
std::vector<int> gServedAt, gDrawnAt;  // the bug tick count at each call

TEST_F(BehaviourTest, TheLoopDoesTheUpkeepOfEveryBugTick) {
  InstallCountingSeam();
  BugSpec s;
  s.male = 1;  // young males: nobody hatches, hunts or dies this tick
  for (int n = 1; n <= 250; ++n) {
    if (n % 7 != 0) PlaceBug(world, n, s);
  }
  Shell.TrackedBug = 150;
  Shell.IdleCount = 0;
  world.BugTickCount = 30;
  gServedAt.clear();
  gDrawnAt.clear();
  Display.serviceUserInterface = [] {
    gServedAt.push_back(ProgramWorld().BugTickCount);
    if (gServedAt.size() == 1) Shell.TrackedBug = 60;  // the user picks another bug
  };
  Display.drawViewport = [] { gDrawnAt.push_back(ProgramWorld().BugTickCount); };
  TickEveryBug(world);
  // 215 live bugs take the count from 30 to 245; the first service is at
  // bug 39, before bug 150 is reached.
  EXPECT_EQ(world.BugTickCount, 245);
  EXPECT_EQ(gServedAt, (std::vector<int>{64, 128, 192}));
  // Bug 60 is the 52nd live bug; bug 150 is no longer tracked.
  EXPECT_EQ(gDrawnAt, std::vector<int>{82});
  EXPECT_EQ(gSeam.showPartial, 1);  // bug 60 differs from the shown copy
}

TEST_F(BehaviourTest, InspectorRefreshComparesWithTheShownCopy) {
  InstallCountingSeam();
  BugSpec s;
  s.male = 1;
  s.age = 17;
  PlaceBug(world, 1, s);
  Shell.TrackedBug = 1;
  // The copy as it will be after the tick: nothing differs.
  world.Bugs[0] = world.Bugs[1];
  world.BugExt[0] = world.BugExt[1];
  world.Bugs[0].energy = static_cast<int16_t>(s.energy - 1);
  world.Bugs[0].age = 0;  // 18 div 18 = 1 differs from 0 div 18
  SeedWhere(world, [&] {
    return RandomInt(world, 16) >= 8 && RandomInt(world, 40) != 0 && RandomInt(world, 40) != 0;
  });
  BugTick(world, 1);
  EXPECT_EQ(gSeam.showPartial, 1);
  world.Bugs[0] = world.Bugs[1];  // as the inspector would store it
  SeedWhere(world, [&] {
    return RandomInt(world, 16) >= 8 && RandomInt(world, 40) != 0 && RandomInt(world, 40) != 0;
  });
  world.Bugs[0].energy = static_cast<int16_t>(world.Bugs[1].energy - 1);
  BugTick(world, 1);
  EXPECT_EQ(gSeam.showPartial, 1);
  // A dead slot ticks nothing but still counts.
  world.Bugs[1].hp = 0;
  const uint16_t before = world.BugTickCount;
  BugTick(world, 1);
  EXPECT_EQ(world.BugTickCount, before + 1);
}

}  // namespace
