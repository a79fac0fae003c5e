// Perception: the nearest bug, compared with a plain search over hand-made and
// random (also damaged) tables, and the draws of Perceive.
#include <cstring>
#include <random>
#include <vector>

#include "sim/bug_tick.h"
#include "sim_fixture.h"

namespace {

// The search as the rules state it: the cells of the box x outer, y inner,
// each chain from its head (at most 200 links, a link outside 1..4000 ends
// it); the first live bug other than n that is nearer than the vision range
// and than every bug before it.
int PlainNearestBug(World& world, int n) {
  const BugRec& self = world.Bugs[n];
  const int vision = VisionRange(world, n);
  const int r = vision / 128;
  const int cx = self.x / 128, cy = self.y / 128;
  int best = 0;
  int bestDistance = vision;
  for (int x = cx - r; x <= cx + r; ++x) {
    for (int y = cy - r; y <= cy + r; ++y) {
      if (!CellInside(x, y)) continue;
      int u = CellHead(world, x, y);
      for (int links = 0; links < 200 && u >= 1 && u <= kMaxBugs; ++links) {
        const BugRec& other = world.Bugs[u];
        const int d = ChebyshevDistance(static_cast<int16_t>(other.x - self.x),
                                        static_cast<int16_t>(other.y - self.y));
        if (u != n && other.hp > 0 && d < bestDistance) {
          best = u;
          bestDistance = d;
        }
        u = world.BugExt[u].chainNext;
      }
    }
  }
  return best;
}

class PerceptionSearchTest : public SimTest {
 protected:
  void ClearBugs() {
    std::memset(static_cast<void*>(world.Bugs), 0, sizeof(BugRec) * kBugSlots);
    std::memset(static_cast<void*>(world.BugExt), 0, sizeof(BugExtRec) * kBugSlots);
    for (int i = 0; i < kCellCount; ++i) {
      world.AltMap[i] &= 0xF0;
      world.BugMap[i] = 0;
    }
  }
  void Place(int n, int x, int y, int vis = 4, int hp = -1) {
    BugSpec s;
    s.x = x;
    s.y = y;
    s.vis = vis;
    s.hp = hp;
    PlaceBug(world, n, s);
  }
};

// Centre of cell (64, 64).
constexpr int kMid = 64 * 128 + 64;

TEST_F(PerceptionSearchTest, NearestBugInHandMadeTables) {
  struct Bug {
    int n, x, y, hp;
  };
  struct Case {
    const char* what;
    int vis, x, y;            // bug 1, placed first
    std::vector<Bug> others;  // placed in this order (a chain's head is its last)
    int expected;
  };
  const Case cases[] = {
      {"at the range: not seen", 1, kMid, kMid, {{2, kMid + 160, kMid, -1}}, 0},
      {"just inside the range", 1, kMid, kMid, {{2, kMid + 159, kMid - 159, -1}}, 2},
      {"tie: the lower column first",
       1,
       kMid,
       kMid,
       {{2, kMid + 100, kMid, -1}, {3, kMid, kMid + 100, -1}},
       3},
      {"tie: the lower row first",
       1,
       kMid,
       kMid,
       {{2, kMid - 100, kMid + 100, -1}, {3, kMid - 100, kMid - 100, -1}},
       3},
      {"tie in one cell: chain order",
       1,
       kMid,
       kMid,
       {{3, kMid + 100, kMid, -1}, {2, kMid + 100, kMid + 5, -1}},
       2},
      {"nearer in a later cell",
       1,
       kMid,
       kMid,
       {{2, kMid, kMid + 100, -1}, {3, kMid + 99, kMid, -1}},
       3},
      {"a dead bug is passed over",
       1,
       kMid,
       kMid,
       {{2, kMid + 10, kMid, 0}, {3, kMid + 50, kMid, -1}},
       3},
      {"the bug itself is passed over", 1, kMid, kMid, {{2, kMid, kMid + 1, -1}}, 2},
      {"the box is whole cells: range 160 sees one cell each way",
       1,
       64 * 128 + 127,
       kMid,
       {{2, 66 * 128, kMid, -1}},
       0},
      {"range 256 sees two cells each way", 4, 64 * 128 + 127, kMid, {{2, 66 * 128, kMid, -1}}, 2},
      {"clipped at the north-west corner",
       8,
       30,
       30,
       {{2, 30 + 300, 30 + 300, -1}, {3, 30 + 383, 30, -1}},
       2},
      {"the last cell of the maps",
       4,
       248 * 128 + 120,
       177 * 128 + 120,
       {{2, 249 * 128 + 90, 179 * 128 + 10, -1}},
       2},
      {"clipped at the south-east corner",
       8,
       31968,
       23008,
       {{2, 246 * 128 + 100, 176 * 128 + 100, -1}, {3, 31968 - 300, 23008, -1}},
       3},
      {"the last column, first row",
       4,
       249 * 128 + 64,
       64,
       {{2, 248 * 128 + 100, 2 * 128 + 10, -1}, {3, 249 * 128 + 5, 1 * 128, -1}},
       3},
      {"a position past the east edge sees the edge column",
       4,
       32200,
       kMid,
       {{2, 31968, kMid, -1}},
       2},
  };
  for (const Case& c : cases) {
    ClearBugs();
    Place(1, c.x, c.y, c.vis);
    for (const Bug& b : c.others) Place(b.n, b.x, b.y, 4, b.hp);
    EXPECT_EQ(PlainNearestBug(world, 1), c.expected) << c.what;
    EXPECT_EQ(FindNearestBug(world, 1), c.expected) << c.what;
  }
}

TEST_F(PerceptionSearchTest, DamagedTablesAreSearchedAsTheyStand) {
  // A position far outside the world: no cell to search.
  ClearBugs();
  Place(2, 31968, kMid);
  Place(1, 31968, kMid);
  world.Bugs[1].x = 65000;
  EXPECT_EQ(FindNearestBug(world, 1), 0);

  // A bug whose position left its cell is measured where it is: an offset of
  // exactly 32768 is -32768 in 16 bits, a distance of -32768, nearer than any.
  ClearBugs();
  Place(1, 100, 100, 1);
  Place(3, 105, 100);
  Place(2, 110, 100);
  world.Bugs[2].x = 100 + 32768;
  EXPECT_EQ(FindNearestBug(world, 1), 2);
  EXPECT_EQ(PlainNearestBug(world, 1), 2);

  // A head above 4000 is an empty cell; a link outside 1..4000 ends a chain.
  ClearBugs();
  Place(1, kMid, kMid);
  Place(2, kMid + 60, kMid);
  Place(3, kMid + 50, kMid);
  Place(4, kMid + 40, kMid);  // chain 4, 3, 2
  SetCellHead(world, 63, 64, 4001);
  SetCellHead(world, 64, 63, 4095);
  world.BugExt[3].chainNext = 4001;
  world.Bugs[4].hp = 0;
  EXPECT_EQ(FindNearestBug(world, 1), 3);
  world.BugExt[4].chainNext = -3;
  EXPECT_EQ(FindNearestBug(world, 1), 0);

  // At most 200 links a chain: the 201st bug is not seen, however near.
  ClearBugs();
  Place(1, kMid, kMid);
  Place(2, 65 * 128 + 10, kMid);
  for (int n = 3; n <= 202; ++n) Place(n, 65 * 128 + 120, kMid);  // chain 202 .. 3, 2
  EXPECT_EQ(FindNearestBug(world, 1), 202);
  ChainRemove(world, 202);
  EXPECT_EQ(FindNearestBug(world, 1), 2);
  // A chain that loops back before bug 2: the search ends all the same.
  world.BugExt[3].chainNext = 201;
  EXPECT_EQ(FindNearestBug(world, 1), 201);
}

// Crowded corners and middles of the world, ties made likely by coarse
// positions, dead bugs, and tables damaged the ways a hand-edited or broken
// file can be: bugs out of their cells, wrong heads, links anywhere.
TEST_F(PerceptionSearchTest, NearestBugMatchesAPlainSearchInRandomTables) {
  std::mt19937 random(12345);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  const int corners[][2] = {{0, 0}, {240, 170}, {0, 170}, {240, 0}, {120, 85}};
  int compared = 0, found = 0;
  for (int round = 0; round < 60; ++round) {
    ClearBugs();
    const int* corner = corners[round % 5];
    const int bugs = 50 + below(400);
    const int grain = round % 3 == 0 ? 32 : 1;
    for (int n = 1; n <= bugs; ++n) {
      const int x = corner[0] * 128 + below(10 * 128) / grain * grain;
      const int y = corner[1] * 128 + below(10 * 128) / grain * grain;
      Place(n, x < kMinPos ? kMinPos : x, y < kMinPos ? kMinPos : y, 1 + below(8),
            below(10) == 0 ? 0 : -1);
    }
    if (round % 2 == 1) {
      for (int k = 0; k < 20; ++k) {
        const int n = 1 + below(bugs);
        switch (below(4)) {
          case 0:
            world.BugExt[n].chainNext = static_cast<int16_t>(below(4200) - 100);
            break;
          case 1:
            world.Bugs[n].x = static_cast<uint16_t>(random());
            break;
          case 2:
            SetCellHead(world, corner[0] + below(10), corner[1] + below(10), below(4096));
            break;
          default:
            world.BugExt[n].chainNext = static_cast<int16_t>(1 + below(bugs));
            break;
        }
      }
    }
    for (int n = 1; n <= bugs; ++n) {
      const int expected = PlainNearestBug(world, n);
      ASSERT_EQ(FindNearestBug(world, n), expected) << "world " << round << " bug " << n;
      ++compared;
      found += expected != 0;
    }
  }
  // The tables must have put the search to work, not only found nothing.
  EXPECT_GT(found, compared / 2);
}

class PerceiveDrawsTest : public SimTest {};

// Perceive with bug 2 in sight: which draws it makes, in order.  A bug that
// neither hunts nor may court draws nothing at all.
TEST_F(PerceiveDrawsTest, DrawsByDietGenderAndAge) {
  struct Case {
    const char* what;
    int diet, male, age, eggs, energy;
    int otherDiet, otherMale;
    std::vector<int> draws;
  };
  const Case cases[] = {
      {"adult Herbivore female", kHerbivore, 0, 2000, 0, 5000, kHerbivore, 1, {}},
      {"young Herbivore male", kHerbivore, 1, 100, 0, 5000, kHerbivore, 0, {}},
      {"adult Abnormal female", kAbnormal, 0, 2000, 0, 5000, kAbnormal, 1, {}},
      {"adult Herbivore male courts", kHerbivore, 1, 2000, 0, 5000, kHerbivore, 0, {2}},
      {"adult Herbivore male, a male in sight", kHerbivore, 1, 2000, 0, 5000, kHerbivore, 1, {}},
      {"young hungry Carnivore female hunts", kCarnivore, 0, 100, 0, 1000, kHerbivore, 0, {20}},
      {"fertile hungry Carnivore female hunts, then courts",
       kCarnivore,
       0,
       2000,
       150,
       1000,
       kCarnivore,
       1,
       {4, 2}},
  };
  for (const Case& c : cases) {
    BugSpec self;
    self.diet = c.diet;
    self.male = c.male;
    self.age = c.age;
    self.eggs = c.eggs;
    self.energy = c.energy;
    self.intel = 1;
    BugSpec other;
    other.diet = c.otherDiet;
    other.male = c.otherMale;
    other.age = 2000;
    other.x = self.x + 50;
    PlaceBug(world, 1, self);
    PlaceBug(world, 2, other);
    TickContext context = TickContextOf(world, 1);
    const RandomState before = world.Rng;
    Perceive(world, context);
    const RandomState after = world.Rng;
    world.Rng = before;
    for (int bound : c.draws) RandomInt(world, bound);
    EXPECT_TRUE(SameRandomState(world.Rng, after)) << c.what;
    world.Rng = after;
    if (c.draws.empty()) {
      EXPECT_EQ(world.BugExt[1].target, 0) << c.what;
      EXPECT_EQ(world.BugExt[1].action, kResting) << c.what;
    }
    ChainRemove(world, 1);
    ChainRemove(world, 2);
  }
}

}  // namespace
