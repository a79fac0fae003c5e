// The action steps: each action's transitions and its draws.
#include "sim/bug_tick.h"
#include "sim_fixture.h"

namespace {

// Runs the action step without the rest of the bug tick, so that the draws and changes seen are
// the step's own. Tests choose a seed with a predicate that makes the draws the step is expected
// to make, in the same order; a DrawLog then checks which draws were really made.
class ActionTest : public SimTest {
 protected:
  // The action step of bug n with the tick's working values.
  TickContext Step(int n) {
    TickContext c = TickContextOf(world, n);
    RunActionStep(world, c);
    return c;
  }
  // A reference, so that tests can both set and read the food of the cell in which a bug at
  // BugSpec's default position stands.
  uint8_t& FoodHere() { return world.FoodMap[CellIndexOf(64, 64)]; }
};

TEST_F(ActionTest, MovingTurnsRestsAndAlwaysSteps) {
  BugSpec s;
  s.action = kMoving;
  s.heading = 0;
  s.target = 9;
  PlaceBug(world, 1, s);
  // With all three draws at 0 the bug turns from heading 0 to 7, wrapping round, and goes to rest,
  // which clears target 9. The step is still reported as moved.
  SeedWhere(world, [&] {
    return RandomInt(world, 20) == 0 && RandomInt(world, 3) == 0 && RandomInt(world, 40) == 0;
  });
  DrawLog log(world);
  const TickContext c = Step(1);
  log.Replay({20, 3, 40});
  EXPECT_EQ(world.Bugs[1].heading, 7);  // one eighth left of north
  EXPECT_EQ(world.BugExt[1].action, kResting);
  EXPECT_TRUE(c.moved);
  EXPECT_EQ(world.BugExt[1].target, 0);
}

TEST_F(ActionTest, ForagingBiteChances) {
  struct Case {
    int food, intel, dex, chance;
  };
  // The chance is how many of the values 0 to 99 bite: at 80, draw 79 bites and draw 80 does not.
  // Food 1 and food 31 share the chance of 10.
  const Case cases[] = {{255, 8, 8, 80}, {1, 1, 1, 10}, {31, 1, 1, 10}, {32, 4, 2, 18}};
  for (const Case& k : cases) {
    BugSpec s;
    s.action = kForaging;
    s.intel = k.intel;
    s.dex = k.dex;
    s.energy = 100;  // hungry: a bite does not end the meal by the first rule
    // The highest draw that still bites, then the lowest that does not.
    for (int draw : {k.chance - 1, k.chance}) {
      PlaceBug(world, 1, s);
      // Set afresh in each round, because a bite in the round before took one unit.
      FoodHere() = static_cast<uint8_t>(k.food);
      SeedWhere(world, [&, draw] { return RandomInt(world, 100) == draw; });
      Step(1);
      const bool bit = draw < k.chance;
      EXPECT_EQ(FoodHere(), bit ? k.food - 1 : k.food) << "food " << k.food << " draw " << draw;
      if (bit) {
        // Just a lower bound, since the seed fixes the first draw and not the size of the gain:
        // from 100 a bite must reach 130.
        EXPECT_GE(world.Bugs[1].energy, 130);
      }
      // PlaceBug links the slot into a cell chain again in the next round, so it has to be
      // unlinked first.
      ChainRemove(world, 1);
    }
  }
}

TEST_F(ActionTest, ForagingBiteEnergyIsCappedAndSatisfiedBugsRest) {
  BugSpec s;
  s.action = kForaging;
  s.con = 1;  // MaxEnergy 9000
  s.energy = 8990;
  s.target = 4;
  PlaceBug(world, 1, s);
  FoodHere() = 100;
  SeedWhere(world, [&] {
    // The test on Random(31) is true for any value; it is there to use up that draw so that
    // Random(2) is the third. The value does not matter, because a gain of 30 or more takes 8990
    // past the cap of 9000.
    return RandomInt(world, 100) < 10 && RandomInt(world, 31) >= 0 && RandomInt(world, 2) == 0;
  });
  DrawLog log(world);
  Step(1);
  log.Replay({100, 31, 2});
  EXPECT_EQ(world.Bugs[1].energy, 9000);
  EXPECT_EQ(world.BugExt[1].action, kResting);
  EXPECT_EQ(world.BugExt[1].target, 0);
  EXPECT_EQ(FoodHere(), 99);
}

TEST_F(ActionTest, ForagingOnABareCellDependsOnIntelligence) {
  struct Case {
    int intel;
    std::vector<int> draws;  // what the step draws
  };
  const Case cases[] = {{8, {}}, {4, {}}, {3, {2}}, {2, {2}}, {1, {10}}};
  for (const Case& k : cases) {
    BugSpec s;
    s.action = kForaging;
    s.intel = k.intel;
    PlaceBug(world, 1, s);
    FoodHere() = 0;
    DrawLog log(world);
    const TickContext c = Step(1);
    EXPECT_FALSE(c.moved);
    // Rewinds to the state before the step, repeats the expected draws and compares where the
    // generator ends up. This is done by hand because an INT 1 bug draws Random(2) only if its
    // Random(10) gave 0, which a fixed list of draws cannot express.
    const RandomState after = world.Rng;
    world.Rng = log.before;
    for (int b : k.draws) {
      const int v = RandomInt(world, b);
      if (k.intel == 1 && v == 0) RandomInt(world, 2);
    }
    EXPECT_TRUE(SameRandomState(world.Rng, after)) << "INT " << k.intel;
    world.Rng = after;
    if (k.intel >= 4) {
      EXPECT_EQ(world.BugExt[1].action, kMoving);
    }
    ChainRemove(world, 1);
  }
}

// Both bugs stand within striking distance, so a step of bug 1 is a strike and not a chase.
class StrikeTest : public ActionTest {
 protected:
  // Attacker 1 and prey 2 in contact.
  void PlacePair(const BugSpec& attacker, BugSpec prey) {
    // The prey is taken by value because its position is replaced here. From the default position,
    // 40 less in y puts it in cell (64, 63), a different chain from the attacker's.
    prey.x = attacker.x + 40;
    prey.y = attacker.y - 40;
    PlaceBug(world, 1, attacker);
    PlaceBug(world, 2, prey);
  }
};

TEST_F(StrikeTest, DamageAndHitChance) {
  struct Case {
    int str, dex, con, preyDex, damage, hitBelow;
  };
  // The rows fit damage 3 + STR - CON, but at least 1, and a hit below 16 + DEX - prey DEX. STR 8
  // on CON 1 gives 10, STR 1 on CON 8 would give -4 and so gives 1, and DEX 1 against DEX 8 gives
  // 9.
  const Case cases[] = {
      {1, 4, 8, 4, 1, 16},   // STR 1 on CON 8: at least 1
      {8, 4, 1, 4, 10, 16},  // STR 8 on CON 1
      {4, 1, 4, 8, 3, 9},    // DEX 1 against DEX 8 hits below 9
      {4, 8, 4, 1, 3, 23},
  };
  for (const Case& k : cases) {
    BugSpec a;
    a.diet = kCarnivore;
    a.action = kAttacking;
    a.target = 2;
    a.str = k.str;
    a.dex = k.dex;
    BugSpec p;
    p.con = 8;  // plenty of hit points, so the prey survives
    p.con = k.con;
    p.dex = k.preyDex;
    // More than the largest damage in the table, 10, so a hit never kills here.
    p.hp = 17;
    for (int draw : {k.hitBelow - 1, k.hitBelow}) {
      PlacePair(a, p);
      // Random(100) comes before the hit draw and is kept off 0, which leaves the outcome to
      // Random(24).
      SeedWhere(world,
                [&, draw] { return RandomInt(world, 100) != 0 && RandomInt(world, 24) == draw; });
      const TickContext c = Step(1);
      const bool hit = draw < k.hitBelow;
      EXPECT_EQ(world.Bugs[2].hp, hit ? 17 - k.damage : 17) << "STR " << k.str << " draw " << draw;
      // The attacker moves only when it hits, whereas the prey takes it as target and flees after
      // a hit or a miss.
      EXPECT_EQ(c.moved, hit);
      EXPECT_EQ(world.BugExt[2].target, 1);
      EXPECT_EQ(world.BugExt[2].action, kFleeing);
      EXPECT_EQ(world.BugExt[1].action, kAttacking);
      ChainRemove(world, 1);
      ChainRemove(world, 2);
    }
  }
}

TEST_F(StrikeTest, AKillFeedsTheAttacker) {
  BugSpec a;
  a.diet = kCarnivore;
  a.action = kAttacking;
  a.target = 2;
  a.str = 8;
  a.energy = 2000;
  BugSpec p;
  p.energy = 3000;
  p.hp = 1;
  // Any action but kFleeing would do: it shows that a killed prey's action is left alone, while a
  // survivor's is changed.
  p.action = kDefending;
  PlacePair(a, p);
  SeedWhere(world, [&] { return RandomInt(world, 100) != 0 && RandomInt(world, 24) == 0; });
  const TickContext c = Step(1);
  EXPECT_EQ(world.Bugs[2].hp, 0);
  EXPECT_EQ(CellHead(world, 64, 63), 0);  // the dead prey left its chain
  EXPECT_EQ(world.BugExt[2].action, kDefending);
  EXPECT_EQ(world.Bugs[1].energy, 5500);  // its own 2000, the prey's 3000 and 500
  EXPECT_EQ(world.BugExt[1].action, kResting);
  EXPECT_EQ(world.BugExt[1].target, 0);
  EXPECT_FALSE(c.moved);
}

TEST_F(StrikeTest, ChaseLoseAndNoTarget) {
  BugSpec a;
  a.diet = kCarnivore;
  a.action = kAttacking;
  a.target = 2;
  a.vis = 1;  // VisionRange 160
  BugSpec p;
  // 100 is too far to strike but inside the range of 160, so the attacker turns towards the prey.
  // The larger offset is in x, which gives heading 2, east.
  p.x = a.x + 100;
  p.y = a.y + 10;
  PlaceBug(world, 1, a);
  PlaceBug(world, 2, p);
  SeedWhere(world, [&] { return RandomInt(world, 100) != 0; });
  TickContext c = Step(1);
  EXPECT_TRUE(c.moved);
  EXPECT_EQ(world.Bugs[1].heading, 2);
  EXPECT_EQ(world.BugExt[1].action, kAttacking);

  world.Bugs[2].x = static_cast<uint16_t>(a.x + 161);  // out of sight: no draw needed
  DrawLog log(world);
  c = Step(1);
  log.Replay({});
  EXPECT_EQ(world.BugExt[1].action, kResting);
  EXPECT_EQ(world.BugExt[1].target, 0);
  EXPECT_FALSE(c.moved);

  // The step before has already cleared the target, so only the action needs to be set again.
  world.BugExt[1].action = kAttacking;  // no target
  c = Step(1);
  EXPECT_EQ(world.BugExt[1].action, kResting);
}

// Sets up the male's side of mating: age and eggs of the female decide whether his contact with
// her hatches a young bug.
class MatingTest : public ActionTest {
 protected:
  // Male 1 courting female 2 at contact distance.
  void PlacePair(int femaleAge, int eggs) {
    BugSpec m;
    m.male = 1;
    m.action = kMating;
    m.target = 2;
    m.age = 2000;
    BugSpec f;
    f.maturation = 0;  // Maturation 728
    f.age = femaleAge;
    f.eggs = eggs;
    f.x = m.x + 40;
    f.y = m.y;
    f.heading = 5;
    PlaceBug(world, 1, m);
    PlaceBug(world, 2, f);
  }
  int LiveBugs() {
    int live = 0;
    // Starts at 1 because slot 0 holds the inspector's copy of a bug, not a bug of the world.
    for (int n = 1; n <= kMaxBugs; ++n) live += world.Bugs[n].hp > 0;
    return live;
  }
};

TEST_F(MatingTest, ContactWithAFertileOlderFemaleHatches) {
  // Both values are the lowest that pass: 729 is one above Maturation 728, and 100 eggs are just
  // enough.
  PlacePair(729, 100);
  SeedWhere(world, [&] { return RandomInt(world, 100) != 0; });
  Step(1);
  EXPECT_EQ(LiveBugs(), 3);
  EXPECT_EQ(world.Census.Population, 3);  // the hatch ran the census
  EXPECT_EQ(world.BugExt[2].eggs, 0);
  EXPECT_EQ(world.BugExt[2].target, 1);
  EXPECT_EQ(world.BugExt[2].action, kMating);
  EXPECT_EQ(world.BugExt[1].action, kResting);
  EXPECT_EQ(world.BugExt[1].target, 0);
  // The young bug takes the free slot 3 and appears halfway between its parents, 20 units from
  // each.
  EXPECT_EQ(world.Bugs[3].x, (world.Bugs[1].x + world.Bugs[2].x) / 2);
  EXPECT_EQ(world.Bugs[3].heading, 5);  // the mother's
}

TEST_F(MatingTest, NoHatchWhenTheFemaleIsNotReady) {
  struct Case {
    int age, eggs;
  };
  // Age exactly Maturation is not enough; an egg one short is not fertile.
  for (const Case& k : {Case{728, 100}, Case{729, 99}}) {
    // The bugs of the previous case are still alive and chained, so each case starts from a new
    // world.
    BuildSandboxWorld(world, [](int, int) { return 1; });
    PlacePair(k.age, k.eggs);
    SeedWhere(world, [&] { return RandomInt(world, 100) != 0; });
    Step(1);
    EXPECT_EQ(LiveBugs(), 2) << k.age << " " << k.eggs;
    EXPECT_EQ(world.BugExt[1].action, kResting);
    EXPECT_EQ(world.BugExt[1].target, 2);  // kept until the next Resting step
    EXPECT_EQ(world.BugExt[2].eggs, k.eggs);
  }
}

TEST_F(MatingTest, LargeIncubationsUseTheScaledThreshold) {
  world.Config.incubation[kHerbivore] = 500;  // counts in pairs of egg steps up to 250
  // Each egg step counts for two here, so 250 steps just reach 500. Comparing 250 with 500
  // directly would give no hatch.
  PlacePair(729, 250);
  SeedWhere(world, [&] { return RandomInt(world, 100) != 0; });
  Step(1);
  EXPECT_EQ(LiveBugs(), 3);
}

TEST_F(MatingTest, AFertileFemaleCallsHerMateAndRests) {
  BugSpec m;
  m.male = 1;
  BugSpec f;
  f.action = kMating;
  f.target = 1;
  f.age = 728;  // adult (not strictly older is enough here)
  f.eggs = 100;
  // Well beyond the contact distance of 40, so she has to call him: her step writes his target and
  // action.
  f.x = m.x + 300;
  PlaceBug(world, 1, m);
  PlaceBug(world, 2, f);
  DrawLog log(world);
  Step(2);
  log.Replay({});
  EXPECT_EQ(world.BugExt[1].target, 2);
  EXPECT_EQ(world.BugExt[1].action, kMating);
  EXPECT_EQ(world.BugExt[2].action, kResting);
  EXPECT_EQ(world.BugExt[2].target, 0);

  // Not fertile: she simply rests.
  world.BugExt[1].action = kResting;
  world.BugExt[1].target = 0;
  world.BugExt[2].action = kMating;
  world.BugExt[2].target = 1;
  // One egg short. The male was put back to resting with no target, so a call would show up in his
  // action.
  world.BugExt[2].eggs = 99;
  Step(2);
  EXPECT_EQ(world.BugExt[1].action, kResting);
  EXPECT_EQ(world.BugExt[2].action, kResting);
}

TEST_F(ActionTest, FleeingKeepsAwayOrGivesUp) {
  BugSpec pursuer;
  pursuer.diet = kCarnivore;
  BugSpec prey;
  prey.action = kFleeing;
  prey.target = 1;
  prey.vis = 1;
  prey.x = pursuer.x + 200;  // beyond VisionRange 160
  PlaceBug(world, 1, pursuer);
  PlaceBug(world, 2, prey);
  // With the pursuer out of sight, Random(2) decides: 1 keeps the bug fleeing and 0, in the next
  // seed, makes it give up. Any Random(8) value will do, but the draw has to be made.
  SeedWhere(world, [&] {
    return RandomInt(world, 2) == 1 && RandomInt(world, 100) != 0 && RandomInt(world, 8) >= 0;
  });
  DrawLog log(world);
  TickContext c = Step(2);
  log.Replay({2, 100, 8});
  EXPECT_TRUE(c.moved);
  EXPECT_EQ(world.Bugs[2].heading, 2);  // east, away from the pursuer to its west

  SeedWhere(world, [&] { return RandomInt(world, 2) == 0; });
  c = Step(2);
  EXPECT_FALSE(c.moved);
  EXPECT_EQ(world.BugExt[2].action, kMoving);
  EXPECT_EQ(world.BugExt[2].target, 0);

  world.BugExt[2].action = kFleeing;
  // A bug cannot flee from itself, so it goes back to moving and drops the target. No seed is
  // chosen because the result should not hang on a draw.
  world.BugExt[2].target = 2;  // itself
  c = Step(2);
  EXPECT_EQ(world.BugExt[2].action, kMoving);
  EXPECT_EQ(world.BugExt[2].target, 0);
}

TEST_F(ActionTest, RestingAndTheCodesThatBehaveAsResting) {
  // The casts give the list a single element type, which a braced list in a range-based for needs.
  for (int code : {int{kResting}, int{kDefending}, 7}) {
    BugSpec s;
    s.action = code;
    s.target = 5;
    s.heading = 3;
    PlaceBug(world, 1, s);
    SeedWhere(world, [&] {
      // When the second Random(40) is 0, Random(8) supplies the new heading, so 3 becomes 6.
      return RandomInt(world, 40) != 0 && RandomInt(world, 40) == 0 && RandomInt(world, 8) == 6;
    });
    const TickContext c = Step(1);
    // The stored code is kept as it was and not rewritten to kResting, though target 5 is cleared
    // as for a resting bug.
    EXPECT_EQ(world.BugExt[1].action, code) << code;
    EXPECT_EQ(world.Bugs[1].heading, 6);
    EXPECT_EQ(world.BugExt[1].target, 0);
    EXPECT_FALSE(c.moved);
    ChainRemove(world, 1);
  }
  // A hungry Carnivore gets up; a hungry Herbivore does not.
  for (int diet : {int{kCarnivore}, int{kHerbivore}}) {
    BugSpec s;
    s.diet = diet;
    s.energy = 100;
    PlaceBug(world, 1, s);
    // Both draws are kept off 0, so that neither can change the outcome and the diet alone
    // explains the difference.
    SeedWhere(world, [&] { return RandomInt(world, 40) != 0 && RandomInt(world, 40) != 0; });
    Step(1);
    EXPECT_EQ(world.BugExt[1].action, diet == kCarnivore ? kMoving : kResting);
    ChainRemove(world, 1);
  }
}

}  // namespace
