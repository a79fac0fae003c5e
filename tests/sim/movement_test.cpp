// Headings and the movement step.
#include "sim/bug_tick.h"
#include "sim_fixture.h"

namespace {

class HeadingTest : public SimTest {};

TEST_F(HeadingTest, TowardFollowsTheOctantAndStraightensNearAnAxis) {
  struct Case {
    int dx, dy, heading;
  };
  const Case cases[] = {
      {10, -40, 0}, {20, -20, 1}, {16, -1000, 1}, {15, -1000, 0}, {-31, 15, 6},
      {-30, 15, 5}, {40, 0, 2},   {30, 5, 3},     {31, 15, 2},    {31, 16, 3},
      {0, 50, 4},   {-5, 31, 4},  {-20, 20, 5},   {-1, -1, 7},    {0, -1, 0},
      {1, 0, 2},    {-1, 0, 6},   {0, 1, 4},      {-15, -31, 0},  {-16, -31, 7},
  };
  for (const Case& c : cases) {
    DrawLog log(world);
    EXPECT_EQ(HeadingToward(world, c.dx, c.dy), c.heading) << c.dx << "," << c.dy;
    log.Replay({8});  // the draw is made even when its value is not used
    EXPECT_EQ(HeadingAway(world, c.dx, c.dy), (c.heading + 4) % 8) << c.dx << "," << c.dy;
  }
}

TEST_F(HeadingTest, TowardOwnPlaceIsTheRandomHeading) {
  DrawLog log(world);
  const int h = HeadingToward(world, 0, 0);
  EXPECT_EQ(log.Replay({8})[0], h);
}

TEST_F(HeadingTest, OffsetsAreSixteenBit) {
  // 65536 + 40 is +40 in 16 bits.
  EXPECT_EQ(HeadingToward(world, 65536 + 40, 0), 2);
}

class MoveTest : public SimTest {
 protected:
  // Runs the movement step for bug 1 with no food on the world, so the food
  // pull never applies unless a test puts food down.
  TickContext Move() {
    TickContext c = TickContextOf(world, 1);
    MoveBug(world, c);
    return c;
  }
  void SetUp() override {
    SimTest::SetUp();
    for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = 0;
  }
};

TEST_F(MoveTest, StepLengthsByHeadingAndSpeed) {
  struct Case {
    int heading, spd, dx, dy;
  };
  const Case cases[] = {
      {0, 1, 0, -6},   {2, 1, 6, 0},     {4, 1, 0, 6},   {6, 1, -6, 0}, {1, 1, 4, -4},
      {3, 2, 5, 5},    {5, 3, -7, 7},    {7, 4, -8, -8}, {1, 5, 9, -9}, {3, 6, 11, 11},
      {5, 7, -12, 12}, {7, 8, -13, -13}, {2, 8, 20, 0},
  };
  for (const Case& c : cases) {
    BugSpec s;
    s.heading = c.heading;
    s.spd = c.spd;
    s.x = 5000;
    s.y = 5000;
    PlaceBug(world, 1, s);
    Move();
    EXPECT_EQ(world.Bugs[1].x - 5000, c.dx) << "heading " << c.heading << " SPD " << c.spd;
    EXPECT_EQ(world.Bugs[1].y - 5000, c.dy) << "heading " << c.heading << " SPD " << c.spd;
    EXPECT_EQ(world.Bugs[1].heading, c.heading);
    EXPECT_EQ(world.Bugs[1].energy, 4999);  // a step costs one unit
    ChainRemove(world, 1);
  }
}

TEST_F(MoveTest, EdgesCutTheStepTurnAtRandomAndEndFlight) {
  // An east-west cut turns the bug before its north-south part, which then
  // follows the new heading; only the cut axis is checked here.
  struct Case {
    int x, y, heading, wantX, wantY;  // -1: not checked
  };
  const Case cases[] = {
      {30, 5000, 6, 22, -1},
      {31960, 5000, 2, 31968, -1},
      {5000, 25, 0, 5000, 22},
      {5000, 23000, 4, 5000, 23008},
  };
  for (const Case& c : cases) {
    BugSpec s;
    s.spd = 8;  // Speed 20
    s.x = c.x;
    s.y = c.y;
    s.heading = c.heading;
    s.action = kFleeing;
    s.target = 2;
    PlaceBug(world, 1, s);
    DrawLog log(world);
    Move();
    const int newHeading = log.Replay({8})[0];
    EXPECT_EQ(world.Bugs[1].x, c.wantX);
    if (c.wantY >= 0) {
      EXPECT_EQ(world.Bugs[1].y, c.wantY);
    }
    EXPECT_EQ(world.Bugs[1].heading, newHeading);
    EXPECT_EQ(world.BugExt[1].action, kMoving);
    ChainRemove(world, 1);
  }
}

TEST_F(MoveTest, WaterStopsEachAxisSeparately) {
  // Water east of the bug's cell: the x part is cut, the y part (tested
  // against the old column) still goes; a new heading is drawn.
  SetLevel(11, 10, 0);
  BugSpec s;
  s.spd = 8;
  s.x = 11 * 128 - 5;
  s.y = 10 * 128 + 64;
  s.heading = 2;
  PlaceBug(world, 1, s);
  DrawLog log(world);
  Move();
  EXPECT_EQ(world.Bugs[1].x, 11 * 128 - 5);
  EXPECT_EQ(world.Bugs[1].heading, log.Replay({8})[0]);

  // A diagonal step whose two axis cells are land may end on water.
  BuildSandboxWorld(world, [](int cx, int cy) { return cx == 11 && cy == 11 ? 0 : 1; });
  for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = 0;
  s.heading = 3;
  s.y = 11 * 128 - 5;
  PlaceBug(world, 1, s);
  Move();
  EXPECT_EQ(world.Bugs[1].x / 128, 11);
  EXPECT_EQ(world.Bugs[1].y / 128, 11);
  EXPECT_EQ(TerrainAt(world, 11, 11), 0);
}

TEST_F(MoveTest, AStepInsideACellStillMeetsWaterAndBadHeadings) {
  // A bug found on water (only a damaged table has one) is held on both axes
  // even by a step that would stay in its cell: two new headings are drawn.
  SetLevel(10, 10, 0);
  BugSpec s;
  s.spd = 1;
  s.x = 10 * 128 + 64;
  s.y = 10 * 128 + 64;
  s.heading = 2;
  PlaceBug(world, 1, s);
  DrawLog log(world);
  Move();
  EXPECT_EQ(world.Bugs[1].x, s.x);
  EXPECT_EQ(world.Bugs[1].y, s.y);
  EXPECT_EQ(world.Bugs[1].heading, log.Replay({8, 8})[1]);
  ChainRemove(world, 1);

  // A heading above 7 steps nowhere and draws nothing.
  SetLevel(10, 10, 5);
  s.heading = 9;
  PlaceBug(world, 1, s);
  DrawLog still(world);
  Move();
  EXPECT_EQ(world.Bugs[1].x, s.x);
  EXPECT_EQ(world.Bugs[1].y, s.y);
  EXPECT_EQ(world.Bugs[1].heading, 9);
  EXPECT_EQ(world.Bugs[1].energy, 4999);
  still.Replay({});
}

TEST_F(MoveTest, FoodPullTurnsABugBackFromPoorGround) {
  world.FoodMap[CellIndexOf(10, 10)] = 200;
  world.FoodMap[CellIndexOf(11, 10)] = 5;
  BugSpec s;
  s.intel = 1;  // pulled back when the food ahead is below 6
  s.x = 11 * 128 - 2;
  s.y = 10 * 128 + 64;
  s.heading = 2;
  s.action = kMoving;
  SeedWhere(world, [&] { return RandomInt(world, 4) == 0; });
  PlaceBug(world, 1, s);
  DrawLog log(world);
  Move();
  const std::vector<int> d = log.Replay({4, 2, 3});
  EXPECT_EQ(world.Bugs[1].x, 11 * 128 - 2);
  EXPECT_EQ(world.BugExt[1].action, d[1]);
  EXPECT_EQ(world.Bugs[1].heading, (2 + 3 + d[2]) % 8);
  EXPECT_EQ(CellHead(world, 10, 10), 1);

  // With Random(4) != 0 the bug steps on, and only that one draw is made.
  PlaceBug(world, 1, s);
  SeedWhere(world, [&] { return RandomInt(world, 4) != 0; });
  DrawLog log2(world);
  Move();
  log2.Replay({4});
  EXPECT_EQ(world.Bugs[1].x / 128, 11);

  // Food ahead at 2 * INT + 4 or more does not pull.
  world.FoodMap[CellIndexOf(11, 10)] = 6;
  PlaceBug(world, 1, s);
  SeedWhere(world, [&] { return RandomInt(world, 4) == 0; });
  Move();
  EXPECT_EQ(world.Bugs[1].x / 128, 11);
}

TEST_F(MoveTest, ChangingCellsMovesChainsAndRepaintsTheLiveMap) {
  InstallCountingSeam();
  Shell.ViewMode = 1;
  Shell.GraphicsOn = true;
  BugSpec s;
  s.x = 11 * 128 - 2;
  s.y = 10 * 128 + 64;
  s.heading = 2;
  PlaceBug(world, 2, s);
  PlaceBug(world, 1, s);
  Shell.TrackedBug = 1;
  Move();
  EXPECT_EQ(CellHead(world, 10, 10), 2);
  EXPECT_EQ(world.BugExt[2].chainPrev, 0);
  EXPECT_EQ(CellHead(world, 11, 10), 1);
  EXPECT_EQ(gSeam.repainted, (std::vector<std::pair<int, int>>{{10, 10}, {11, 10}}));
  EXPECT_EQ(Shell.ViewX, world.Bugs[1].x / 4);
  EXPECT_EQ(Shell.ViewY, world.Bugs[1].y / 4);

  // Inside one cell, or with the live map not shown, nothing is repainted.
  gSeam.repainted.clear();
  Move();
  Shell.ViewMode = 0;
  world.Bugs[1].x = 12 * 128 - 2;
  ChainRemove(world, 1);
  ChainInsert(world, 1);
  Move();
  EXPECT_TRUE(gSeam.repainted.empty());
  EXPECT_EQ(CellHead(world, 12, 10), 1);
}

TEST_F(MoveTest, DrawsOfTheDisplayInsideTheStepAreKept) {
  // The step itself draws nothing here (no edge, water or food pull); each of
  // its two repaints draws once, and those draws must not be undone when the
  // step hands its copy of the generator back.
  Shell.ViewMode = 1;
  Shell.GraphicsOn = true;
  Display.repaintLiveMapCell = [](int, int) { (void)RandomInt(ProgramWorld(), 1000); };
  BugSpec s;
  s.x = 11 * 128 - 2;
  s.y = 10 * 128 + 64;
  s.heading = 2;
  PlaceBug(world, 1, s);
  DrawLog log(world);
  Move();
  EXPECT_EQ(CellHead(world, 11, 10), 1);
  log.Replay({1000, 1000});
}

}  // namespace
