// Food ceilings and the regrowth pass with its draws.
#include "sim_fixture.h"

namespace {

class FoodTest : public SimTest {};

TEST_F(FoodTest, CeilingFallsWithHeight) {
  const int expected[16] = {0,   255, 239, 223, 207, 191, 175, 159,
                            143, 127, 111, 95,  79,  63,  47,  31};
  for (int level = 0; level < 16; ++level) {
    SetLevel(5, 6, level);
    EXPECT_EQ(FoodCapacity(world, 5, 6), expected[level]) << level;
  }
}

// The draws that a pass over one land cell makes, with the food it leaves.
int ReplayCell(World& world, int level, int food) {
  const int a = level / 4;
  const int ceiling = FoodCapacityOfLevel(level);
  if (RandomInt(world, a + 1) != 0) return food;
  for (int odds : {(a + 2) / 2, (a + 5) / 2, (a + 7) / 2, a + 5}) {
    if (food < ceiling && RandomInt(world, odds) == 0) ++food;
  }
  return food;
}

TEST_F(FoodTest, APassDrawsCellByCellAndOnlyBelowTheCeiling) {
  // A small varied world: every level, a cell at its ceiling, one just below.
  BuildSandboxWorld(world, [](int cx, int cy) { return (cx * 7 + cy * 3) % 16; });
  for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = static_cast<uint8_t>((i * 37) % 256);
  for (int i = 0; i < kCellCount; i += 5) {
    world.FoodMap[i] = FoodCapacityOfLevel(world.AltMap[i] >> 4);
  }
  std::vector<uint8_t> food(world.FoodMap, world.FoodMap + kCellCount);
  DrawLog log(world);
  RegrowFood(world);
  const RandomState after = world.Rng;
  world.Rng = log.before;
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      const int i = CellIndexOf(x, y);
      const int level = world.AltMap[i] >> 4;
      if (level == 0) continue;
      const int expected = ReplayCell(world, level, food[i]);
      ASSERT_EQ(world.FoodMap[i], expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(SameRandomState(world.Rng, after));
  world.Rng = after;
}

// Whether Lemire's method rejects output k (0: the next) from `counter` for
// Random(n), so that the draw takes one more output.
bool RejectedOutput(uint64_t counter, int k, uint32_t n) {
  RandomState probe{counter};
  uint64_t out = 0;
  for (int i = 0; i <= k; ++i) out = RandomNext64Of(probe);
  return static_cast<uint32_t>((out >> 32) * n) < (0u - n) % n;
}

TEST_F(FoodTest, ARejectedOutputIsDrawnOneAtATime) {
  // Level 8 cells draw Random(3) and then try with 1 in 2, 3, 4 and 7; every
  // cell is far below its ceiling.  From this counter (found by a search over
  // the generator's outputs) the first cell's Random(3) is 0 and its last
  // try's output, the fifth, is rejected.
  BuildSandboxWorld(world, [](int, int) { return 8; });
  const uint64_t start = 4266000702;
  ASSERT_TRUE(RejectedOutput(start, 4, 7));
  for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = 0;
  world.Rng.counter = start;
  RegrowFood(world);
  const RandomState after = world.Rng;
  world.Rng.counter = start;
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      ASSERT_EQ(world.FoodMap[CellIndexOf(x, y)], ReplayCell(world, 8, 0)) << x << "," << y;
    }
  }
  EXPECT_TRUE(SameRandomState(world.Rng, after));
}

TEST_F(FoodTest, EdgeCellsOfTheRules) {
  BuildSandboxWorld(world, [](int cx, int) { return cx == 0 ? 1 : (cx == 1 ? 15 : 0); });
  const int low = CellIndexOf(0, 0), high = CellIndexOf(1, 0);
  for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = 0;
  world.FoodMap[low] = 254;
  world.FoodMap[high] = 31;
  for (int pass = 0; pass < 20; ++pass) RegrowFood(world);
  EXPECT_EQ(world.FoodMap[low], 255);
  EXPECT_EQ(world.FoodMap[high], 31);
  EXPECT_EQ(world.FoodMap[CellIndexOf(2, 0)], 0);  // water never grows
  // Cells at their ceiling make only the Random(a + 1) draw: 179 level-1
  // cells at 0 food grow, the rest of the pass draws once per full cell.
  BuildSandboxWorld(world, [](int, int) { return 15; });  // every cell full
  DrawLog log(world);
  RegrowFood(world);
  const RandomState after = world.Rng;
  world.Rng = log.before;
  for (int i = 0; i < kCellCount; ++i) RandomInt(world, 4);
  EXPECT_TRUE(SameRandomState(world.Rng, after));
  world.Rng = after;
}

TEST_F(FoodTest, KeepsTheUserInterfaceAliveAndRedrawsTheLiveMap) {
  InstallCountingSeam();
  RegrowFood(world);  // the fixture's world has no water
  EXPECT_EQ(gSeam.serviceUserInterface, 720);
  EXPECT_EQ(gSeam.drawLiveMap, 0);
  SetLevel(64, 0, 0);
  Shell.ViewMode = 1;
  Shell.GraphicsOn = true;
  RegrowFood(world);
  EXPECT_EQ(gSeam.serviceUserInterface, 720 + 719);
  EXPECT_EQ(gSeam.drawLiveMap, 1);
}

// What the live map's redraw drew, and the generator just after it.
uint64_t gRedrawDraw = 0;
RandomState gAfterRedraw{};

TEST_F(FoodTest, ADrawInTheFinalLiveMapRedrawIsKept) {
  // The redraw after the pass may draw (any user-interface call inside a
  // pass may): the generator must go on from where the redraw left it, not
  // from a copy taken before, which would repeat the redraw's draw next.
  Display.drawLiveMap = [] {
    gRedrawDraw = RandomNext64Of(ProgramWorld().Rng);
    gAfterRedraw = ProgramWorld().Rng;
  };
  Shell.ViewMode = 1;
  Shell.GraphicsOn = true;
  RegrowFood(world);
  EXPECT_TRUE(SameRandomState(world.Rng, gAfterRedraw));
  RandomState following = gAfterRedraw;
  const uint64_t next = RandomNext64Of(world.Rng);
  EXPECT_EQ(next, RandomNext64Of(following));
  EXPECT_NE(next, gRedrawDraw);
}

}  // namespace
