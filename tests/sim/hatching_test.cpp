// Hatching: slots and eviction, the first generation, inheritance with
// mutation and the gene cap, and the minimum-population rules.
#include "sim_fixture.h"

namespace {

class HatchTest : public SimTest {
 protected:
  // Fills every slot with live bugs of the given diet and age.
  void FillTable(int diet, int age) {
    BugSpec s;
    s.diet = diet;
    s.age = age;
    for (int n = 1; n <= kMaxBugs; ++n) PlaceBug(world, n, s);
  }
};

TEST_F(HatchTest, FirstGenerationRanges) {
  for (int i = 0; i < 300; ++i) HatchBug(world, 0, 0);
  EXPECT_EQ(world.Census.Population, 300);
  int carnivores = 0, males = 0;
  for (int n = 1; n <= 300; ++n) {
    const BugRec& b = world.Bugs[n];
    for (int gene : {GeneSTR(world, n), GeneCON(world, n), GeneDEX(world, n), GeneINT(world, n),
                     GeneSPD(world, n), GeneVIS(world, n)}) {
      ASSERT_TRUE(gene >= 2 && gene <= 5) << n;
    }
    ASSERT_EQ(b.hp, MaxHp(world, n));
    ASSERT_TRUE(b.energy >= HungerLevel(world, n) && b.energy <= HungerLevel(world, n) + 100);
    ASSERT_TRUE(b.age >= 0 && b.age < 1820);
    ASSERT_TRUE(b.x >= 24 && b.x < 16040 && b.y >= 24 && b.y < 11560);
    const int colour = ColourCodeOf(world, n);
    ASSERT_TRUE(colour == 48 || colour == 12 || colour == 3) << colour;
    ASSERT_EQ(b.tint, (3 * colour + 67) % 256);
    ASSERT_EQ(world.BugExt[n].action, kResting);
    ASSERT_EQ(world.BugExt[n].eggs, 0);
    carnivores += DietOf(world, n) == kCarnivore;
    males += GenderOf(world, n);
  }
  // Roughly one in ten Carnivores and half males (loose bounds: a fault in
  // the draws shows as far more or far fewer).
  EXPECT_TRUE(carnivores > 10 && carnivores < 60) << carnivores;
  EXPECT_TRUE(males > 110 && males < 190) << males;
}

TEST_F(HatchTest, FirstGenerationStartsOnLandAndNeverHangsWithoutIt) {
  BuildSandboxWorld(world, [](int cx, int cy) { return cx == 3 && cy == 4 ? 7 : 0; });
  HatchBug(world, 0, 0);
  EXPECT_EQ(world.Bugs[1].x / 128, 3);
  EXPECT_EQ(world.Bugs[1].y / 128, 4);
  EXPECT_EQ(CellHead(world, 3, 4), 1);
  BuildSandboxWorld(world, [](int cx, int) { return cx > 200 ? 5 : 0; });  // no land in reach
  HatchBug(world, 0, 0);
  EXPECT_EQ(world.Census.Population, 0);
}

TEST_F(HatchTest, TakesTheLowestFreeSlot) {
  BugSpec s;
  for (int n : {1, 2, 4}) PlaceBug(world, n, s);
  world.Bugs[2].hp = 0;
  ChainRemove(world, 2);
  HatchBug(world, 0, 0);
  EXPECT_GT(world.Bugs[2].hp, 0);
  EXPECT_EQ(world.Bugs[3].hp, 0);
}

TEST_F(HatchTest, AFullTableEvictsTheOldestBugOfAnotherDiet) {
  FillTable(kHerbivore, 100);
  BugSpec old;
  old.diet = kCarnivore;
  old.age = 5000;
  PlaceBug(world, 10, old);  // oldest non-Herbivore, but a parent below
  old.age = 4000;
  PlaceBug(world, 20, old);
  PlaceBug(world, 30, old);  // same age: the lower slot goes first
  BugSpec herb;
  herb.age = 9000;  // oldest of all, but the father's diet
  PlaceBug(world, 40, herb);
  Shell.TrackedBug = 20;
  InstallCountingSeam();
  HatchBug(world, 40, 10);
  EXPECT_EQ(int32_t{world.Bugs[20].age}, 0);  // the newborn
  EXPECT_EQ(int32_t{world.Bugs[30].age}, 4000);
  EXPECT_EQ(int32_t{world.Bugs[10].age}, 5000);
  // The evicted bug was tracked: tracking ends as if it had died.
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(gSeam.showFull, 1);
  EXPECT_EQ(world.Census.Population, 4000);
}

TEST_F(HatchTest, AFullTableWithNoCandidateHatchesNothing) {
  FillTable(kHerbivore, 100);
  BugSpec baby;
  baby.diet = kCarnivore;
  baby.age = 0;  // age 0 is never evicted
  PlaceBug(world, 7, baby);
  const RandomState before = world.Rng;
  HatchBug(world, 1, 2);
  EXPECT_TRUE(SameRandomState(before, world.Rng));
  EXPECT_EQ(int32_t{world.Bugs[7].age}, 0);
  EXPECT_EQ(world.Census.Population, 4000);  // the census still ran
}

TEST_F(HatchTest, TheGeneCapLowersRandomGenesToASumOf30) {
  BugSpec s;
  s.str = s.con = s.dex = s.intel = s.spd = s.vis = 8;
  s.male = 1;
  PlaceBug(world, 1, s);
  s.male = 0;
  PlaceBug(world, 2, s);
  for (int i = 0; i < 50; ++i) {
    HatchBug(world, 1, 2);
    ASSERT_EQ(GeneSum(world, 3), 30) << i;
    world.Bugs[3].hp = 0;
    ChainRemove(world, 3);
  }
}

TEST_F(HatchTest, OffspringInheritFromTheParents) {
  BugSpec father;
  father.male = 1;
  father.diet = kCarnivore;
  father.str = 2, father.con = 2, father.dex = 2, father.intel = 2, father.spd = 2, father.vis = 2;
  father.hunger = 3;
  father.maturation = 3;
  father.x = 1000;
  father.y = 2000;
  BugSpec mother = father;
  mother.male = 0;
  mother.diet = kHerbivore;
  mother.str = mother.con = mother.dex = mother.intel = mother.spd = mother.vis = 6;
  mother.hunger = mother.maturation = 9;
  mother.x = 1101;
  mother.y = 2101;
  mother.heading = 6;
  world.Config.minHerbPercent = 0;
  world.Config.minCarnPercent = 0;
  int carnivores = 0;
  for (int i = 0; i < 200; ++i) {
    PlaceBug(world, 1, father);
    PlaceBug(world, 2, mother);
    world.BugExt[1].traits |= 48;  // colour 3,0,0
    world.BugExt[2].traits |= 3;   // colour 0,0,3
    HatchBug(world, 1, 2);
    const BugRec& b = world.Bugs[3];
    ASSERT_EQ(b.x, 1050);
    ASSERT_EQ(b.y, 2050);
    ASSERT_EQ(b.heading, 6);
    ASSERT_EQ(b.energy, 1000);
    ASSERT_EQ(int32_t{b.age}, 0);
    ASSERT_EQ(b.hp, MaxHp(world, 3));
    for (int gene : {GeneSTR(world, 3), GeneCON(world, 3), GeneDEX(world, 3), GeneINT(world, 3),
                     GeneSPD(world, 3), GeneVIS(world, 3)}) {
      ASSERT_TRUE(gene >= 1 && gene <= 7) << gene;  // a parent's value, or one off
    }
    ASSERT_TRUE(HungerGeneOf(world, 3) >= 2 && HungerGeneOf(world, 3) <= 10);
    ASSERT_TRUE(MaturationGeneOf(world, 3) >= 2 && MaturationGeneOf(world, 3) <= 10);
    ASSERT_EQ(b.tint, (3 * ColourCodeOf(world, 3) + 67) % 256);
    carnivores += DietOf(world, 3) == kCarnivore;
    ChainRemove(world, 3);
    world.Bugs[3].hp = 0;
    ChainRemove(world, 1);
    ChainRemove(world, 2);
  }
  // The father's diet, changed only by the 1-in-100 mutation.
  EXPECT_GT(carnivores, 185);
}

TEST(MinimumPopulation, ThresholdsRoundHalfToEven) {
  OwnWorld own;
  World& world = *own.store;
  // The threshold is PopHerb * minHerbPercent / 100, rounded; the rule
  // applies while PopCarn is below it.  Find it by raising PopCarn.
  struct Case {
    int herb, percent, threshold;
  };
  const Case cases[] = {{2000, 5, 100}, {3000, 20, 600}, {50, 5, 2},  // 2.5 -> 2
                        {70, 5, 4},                                   // 3.5 -> 4
                        {10, 5, 0},                                   // 0.5 -> 0
                        {30, 5, 2}};                                  // 1.5 -> 2
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  ResetShellState();
  for (const Case& c : cases) {
    int firstCarnWithoutRule = -1;
    for (int carn = 0; carn <= c.threshold + 1 && firstCarnWithoutRule < 0; ++carn) {
      BuildSandboxWorld(world, [](int, int) { return 1; });
      world.Config.minHerbPercent = static_cast<int16_t>(c.percent);
      world.Config.minCarnPercent = 0;
      BugSpec parent;
      parent.diet = kHerbivore;
      parent.male = 1;
      PlaceBug(world, 1, parent);
      parent.male = 0;
      PlaceBug(world, 2, parent);
      // The census counts as the rule reads them; the hatch's own census
      // runs only afterwards.
      world.Census.PopHerb = static_cast<int16_t>(c.herb);
      world.Census.PopCarn = static_cast<int16_t>(carn);
      // Draws: 6 gene picks, 6 mutation tests (forced to miss), 3 colour
      // picks, 3 colour mutation tests (forced to miss), Random(100) != 0,
      // then the rule's Random(20) = 0 if it applies.
      SeedWhere(world, [&] {
        for (int i = 0; i < 6; ++i) RandomInt(world, 2);
        for (int i = 0; i < 6; ++i) {
          if (RandomInt(world, 10) == 0) return false;
        }
        for (int i = 0; i < 3; ++i) RandomInt(world, 2);
        for (int i = 0; i < 3; ++i) {
          if (RandomInt(world, 40) == 0) return false;
        }
        return RandomInt(world, 100) != 0 && RandomInt(world, 20) == 0;
      });
      HatchBug(world, 1, 2);
      if (DietOf(world, 3) != kCarnivore) firstCarnWithoutRule = carn;
    }
    EXPECT_EQ(firstCarnWithoutRule, c.threshold) << c.herb << " x " << c.percent << "%";
  }
}

}  // namespace
