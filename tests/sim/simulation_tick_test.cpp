// The tick pass: its order and its periodic parts.
#include "sim_fixture.h"

namespace {

class TickPassTest : public SimTest {};

TEST_F(TickPassTest, CountsTicksAndRunsRegrowthAndRebuildOnTheirTicks) {
  InstallCountingSeam();
  Shell.IdleCount = 10;
  for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] = 0;
  world.TickCount = 3;
  RunSimulationTick(world);  // tick 4: no regrowth
  EXPECT_EQ(world.TickCount, 4);
  EXPECT_EQ(Shell.IdleCount, 0);
  EXPECT_EQ(gSeam.drawViewport, 1);
  EXPECT_EQ(gSeam.serviceUserInterface, 0);
  EXPECT_EQ(world.FoodMap[0], 0);
  RunSimulationTick(world);  // tick 5: regrowth (720 service calls on a world without water)
  EXPECT_EQ(gSeam.serviceUserInterface, 720);
  EXPECT_GT(world.FoodMap[0], 0);

  SetCellHead(world, 7, 7, 12);  // a stale head: no live bug 12
  world.TickCount = 128 + 71;
  RunSimulationTick(world);  // 200
  EXPECT_EQ(CellHead(world, 7, 7), 12);
  RunSimulationTick(world);  // 201 = 73 mod 128: the rebuild
  EXPECT_EQ(CellHead(world, 7, 7), 0);
  EXPECT_EQ(world.Census.LastCensusTick, 201);
}

TEST_F(TickPassTest, TicksLiveSlotsOnceAndSkipsTheDead) {
  BugSpec s;
  s.male = 1;
  for (int n : {1, 2, 4000}) PlaceBug(world, n, s);
  world.Bugs[2].hp = 0;
  ChainRemove(world, 2);
  world.TickCount = 1;
  RunSimulationTick(world);
  EXPECT_EQ(int32_t{world.Bugs[1].age}, 1);
  EXPECT_EQ(int32_t{world.Bugs[2].age}, 0);
  EXPECT_EQ(int32_t{world.Bugs[4000].age}, 1);
  EXPECT_EQ(world.BugTickCount, 2);
  EXPECT_EQ(world.Census.Population, 2);
}

}  // namespace
