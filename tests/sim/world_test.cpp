// Grids, derived quantities, the egg counter's scale and the cell chains.
#include "sim_fixture.h"

namespace {

// Checks the world's cell grids, the figures derived from a bug's genes, the egg counter's scale
// and the linked chains of bugs that share a cell. The tests place bugs in numbered slots, then
// read the raw maps and links beside the accessors, so a change of the packed layout shows up
// here. A chain starts at the head stored for its cell and runs through chainNext in BugExt. A 0
// ends it, so slot 0 can't stand for a bug.
class WorldTest : public SimTest {};

TEST_F(WorldTest, ReadsOutsideTheGridAreWaterWithoutBugs) {
  SetLevel(0, 0, 5);
  SetCellHead(world, 0, 0, 7);
  // The grid is 250 by 180, so each pair lies one step past an edge. Without a bounds check (0,
  // 180) would work out to index 180, which is the first cell of column 1, and the read would
  // quietly hit a neighbour.
  for (auto [cx, cy] : {std::pair{-1, 0}, {250, 0}, {0, 180}, {0, -1}}) {
    EXPECT_EQ(TerrainAt(world, cx, cy), 0) << cx << "," << cy;
    EXPECT_EQ(CellHead(world, cx, cy), 0) << cx << "," << cy;
    SetCellHead(world, cx, cy, 9);  // ignored
  }
  EXPECT_EQ(TerrainAt(world, 0, 0), 5);
  EXPECT_EQ(CellHead(world, 0, 0), 7);
}

TEST_F(WorldTest, CellHeadSplitsOverBothGridsAndKeepsTheTerrain) {
  SetLevel(3, 4, 9);
  SetCellHead(world, 3, 4, 4000);
  const int i = CellIndexOf(3, 4);
  EXPECT_EQ(i, 3 * 180 + 4);
  // 4000 is 0xFA0: its top four bits, F, share the AltMap byte with terrain 9, and the low byte,
  // A0, goes to BugMap.
  EXPECT_EQ(world.AltMap[i], 0x9F);
  EXPECT_EQ(world.BugMap[i], 0xA0);
  EXPECT_EQ(CellHead(world, 3, 4), 4000);
  EXPECT_EQ(TerrainAt(world, 3, 4), 9);
  SetCellHead(world, 3, 4, 0);
  EXPECT_EQ(world.AltMap[i], 0x90);
}

TEST_F(WorldTest, DerivedQuantities) {
  struct Case {
    int str, con, spd, vis, hunger, maturation;
    int maxHp, maxEnergy, hungerLevel, maturationTicks, speed, vision;
  };
  // Some columns can be checked by hand: each point of CON adds 800 energy, so CON 8 gives 9000 +
  // 7 * 800 = 14600, and each point of SPD adds 2 to the speed.
  const Case cases[] = {
      {1, 1, 1, 1, 0, 0, 3, 9000, 2200, 728, 6, 160},
      {1, 3, 2, 3, 1, 1, 5, 10600, 2400, 819, 8, 224},     // 4.5 rounds to 4
      {2, 5, 4, 4, 7, 8, 10, 12200, 3600, 1456, 12, 256},  // 7.5 rounds to 8
      {7, 7, 7, 7, 14, 14, 14, 13800, 5000, 2002, 18, 352},
      {8, 8, 8, 8, 15, 15, 17, 14600, 5200, 2093, 20, 384},
  };
  for (const Case& c : cases) {
    BugSpec s;
    s.str = c.str;
    s.con = c.con;
    s.spd = c.spd;
    s.vis = c.vis;
    s.hunger = c.hunger;
    s.maturation = c.maturation;
    PlaceBug(world, 1, s);
    EXPECT_EQ(MaxHp(world, 1), c.maxHp) << "STR " << c.str << " CON " << c.con;
    EXPECT_EQ(MaxEnergy(world, 1), c.maxEnergy);
    EXPECT_EQ(HungerLevel(world, 1), c.hungerLevel);
    EXPECT_EQ(Maturation(world, 1), c.maturationTicks);
    EXPECT_EQ(Speed(world, 1), c.speed);
    EXPECT_EQ(VisionRange(world, 1), c.vision);
    ChainRemove(world, 1);
  }
  BugSpec s;
  s.str = 1, s.con = 2, s.dex = 3, s.intel = 4, s.spd = 5, s.vis = 8, s.male = 1;
  s.diet = kOmnivore;
  PlaceBug(world, 2, s);
  // 1 + 2 + 3 + 4 + 5 + 8 = 23, so gender and diet stay out of the sum.
  EXPECT_EQ(GeneSum(world, 2), 23);
  EXPECT_EQ(GeneDEX(world, 2), 3);
  EXPECT_EQ(GeneINT(world, 2), 4);
  EXPECT_EQ(GenderOf(world, 2), 1);
  EXPECT_EQ(DietOf(world, 2), kOmnivore);
  world.Config.incubation[kOmnivore] = 130;
  EXPECT_EQ(IncubationOf(world, 2), 130);
}

TEST(EggCounter, KeepsSmallIncubationsAndScalesLargeOnesBelow256) {
  struct Case {
    int incubation, scale, threshold;
  };
  const Case cases[] = {{10, 1, 10},   {150, 1, 150}, {255, 1, 255}, {256, 2, 128},
                        {260, 2, 130}, {500, 2, 250}, {510, 2, 255}, {511, 3, 171}};
  for (const Case& c : cases) {
    EXPECT_EQ(EggScaleFor(c.incubation), c.scale) << c.incubation;
    EXPECT_EQ(EggThresholdFor(c.incubation), c.threshold) << c.incubation;
  }
  for (int incubation = 1; incubation <= 32767; ++incubation) {
    const int k = EggScaleFor(incubation), threshold = EggThresholdFor(incubation);
    ASSERT_LE(threshold, 255) << incubation;
    // The egg still needs (about) incubation egg steps.
    ASSERT_GE(threshold * k, incubation);
    // With the check above, this makes the threshold incubation / k rounded up. For 511 the scale
    // is 3 and the threshold 171, and 171 * 3 = 513 is 2 over, less than one k.
    ASSERT_LT(threshold * k - incubation, k);
  }
}

class ChainTest : public SimTest {
 protected:
  // Bugs 1..count in cell (10, 10), entered in slot order.
  void FillCell(int count) {
    BugSpec s;
    s.x = 10 * 128 + 5;
    s.y = 10 * 128 + 5;
    for (int n = 1; n <= count; ++n) PlaceBug(world, n, s);
  }
  std::vector<int> Walk(int cx, int cy) {
    std::vector<int> order;
    int prev = 0;
    // The cap of 10 ends the walk when a broken chain loops back on itself.
    for (int u = CellHead(world, cx, cy); u != 0 && order.size() < 10;
         u = world.BugExt[u].chainNext) {
      EXPECT_EQ(world.BugExt[u].chainPrev, prev) << "back link of " << u;
      order.push_back(u);
      prev = u;
    }
    return order;
  }
};

TEST_F(ChainTest, InsertPutsTheNewestBugAtTheHead) {
  FillCell(3);
  EXPECT_EQ(Walk(10, 10), (std::vector<int>{3, 2, 1}));
}

TEST_F(ChainTest, RemoveFromEachPlace) {
  struct Case {
    int removed;
    std::vector<int> left;
  };
  const Case cases[] = {{3, {2, 1}}, {2, {3, 1}}, {1, {3, 2}}};
  for (const Case& c : cases) {
    BuildSandboxWorld(world, [](int, int) { return 1; });
    FillCell(3);
    ChainRemove(world, c.removed);
    EXPECT_EQ(Walk(10, 10), c.left) << "removed " << c.removed;
    EXPECT_EQ(world.BugExt[c.removed].chainPrev, 0);
    EXPECT_EQ(world.BugExt[c.removed].chainNext, 0);
  }
  BuildSandboxWorld(world, [](int, int) { return 1; });
  FillCell(1);
  ChainRemove(world, 1);
  EXPECT_EQ(CellHead(world, 10, 10), 0);
}

TEST_F(ChainTest, RebuildOrdersChainsFromHighToLowAndDropsTheDead) {
  BugSpec s;
  s.x = 20 * 128;
  s.y = 30 * 128;
  // Inserts go to the head, so before the rebuild this cell's chain reads 5, 3, 7.
  PlaceBug(world, 7, s);
  PlaceBug(world, 3, s);  // entered last: head before the rebuild
  PlaceBug(world, 5, s);
  world.Bugs[5].hp = 0;  // dead, but left in the chain
  // A stale head elsewhere and a stale link on a live bug.
  SetLevel(0, 0, 6);
  SetCellHead(world, 0, 0, 3);
  world.BugExt[7].chainNext = 99;
  RebuildCellIndex(world);
  EXPECT_EQ(Walk(20, 30), (std::vector<int>{7, 3}));
  EXPECT_EQ(CellHead(world, 0, 0), 0);
  EXPECT_EQ(TerrainAt(world, 0, 0), 6);
}

TEST_F(ChainTest, DamagedLinksNeverLeaveTheTables) {
  FillCell(2);
  world.BugExt[2].chainNext = 31000;  // out of range: treated as the chain's end
  ChainRemove(world, 2);
  // The damaged link counts as the end, so the cell is left empty and bug 1 drops out of the
  // chain; it is entered again below.
  EXPECT_EQ(CellHead(world, 10, 10), 0);
  SetCellHead(world, 10, 10, 4095);  // a head above 4000 is no bug
  world.BugExt[1].chainPrev = 0;
  ChainInsert(world, 1);
  EXPECT_EQ(CellHead(world, 10, 10), 1);
  // The impossible head was not taken over as the new bug's next link.
  EXPECT_EQ(world.BugExt[1].chainNext, 0);
}

}  // namespace
