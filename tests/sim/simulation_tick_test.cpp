// The tick pass: its order and its periodic parts.
#include "sim_fixture.h"

namespace {

class TickPassTest : public SimTest {};

TEST_F(TickPassTest, CountsTicksAndRunsRegrowthAndRebuildOnTheirTicks) {
  InstallCountingSeam();
  Shell.IdleCount = 10;
  for (int i = 0; i < kCellCount; ++i) Sim.FoodMap[i] = 0;
  Shell.TickCount = 3;
  RunSimulationTick();  // tick 4: no regrowth
  EXPECT_EQ(Shell.TickCount, 4);
  EXPECT_EQ(Shell.IdleCount, 0);
  EXPECT_EQ(gSeam.drawViewport, 1);
  EXPECT_EQ(gSeam.serviceUserInterface, 0);
  EXPECT_EQ(Sim.FoodMap[0], 0);
  RunSimulationTick();  // tick 5: regrowth (720 service calls on a world without water)
  EXPECT_EQ(gSeam.serviceUserInterface, 720);
  EXPECT_GT(Sim.FoodMap[0], 0);

  SetCellHead(7, 7, 12);  // a stale head: no live bug 12
  Shell.TickCount = 128 + 71;
  RunSimulationTick();  // 200
  EXPECT_EQ(CellHead(7, 7), 12);
  RunSimulationTick();  // 201 = 73 mod 128: the rebuild
  EXPECT_EQ(CellHead(7, 7), 0);
  EXPECT_EQ(Census.LastCensusTick, 201);
}

TEST_F(TickPassTest, TicksLiveSlotsOnceAndSkipsTheDead) {
  BugSpec s;
  s.male = 1;
  for (int n : {1, 2, 4000}) PlaceBug(n, s);
  Sim.Bugs[2].hp = 0;
  ChainRemove(2);
  Shell.TickCount = 1;
  RunSimulationTick();
  EXPECT_EQ(int32_t{Sim.Bugs[1].age}, 1);
  EXPECT_EQ(int32_t{Sim.Bugs[2].age}, 0);
  EXPECT_EQ(int32_t{Sim.Bugs[4000].age}, 1);
  EXPECT_EQ(Sim.BugTickCount, 2);
  EXPECT_EQ(Census.Population, 2);
}

}  // namespace
