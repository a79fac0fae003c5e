// The census: counts, lifespans, both histories and the calls to the panel
// and the Watch graph.
#include "sim_fixture.h"

namespace {

class CensusTest : public SimTest {
 protected:
  // Live bugs of each diet in slots from 1 on.
  void Populate(int abno, int herb, int carn, int omni) {
    int n = 1;
    const int counts[4] = {abno, herb, carn, omni};
    for (int d = 0; d < 4; ++d) {
      BugSpec s;
      s.diet = d;
      for (int i = 0; i < counts[d]; ++i) PlaceBug(world, n++, s);
    }
  }
};

TEST(Lifespan, MinutesRoundHalfToEven) {
  struct Case {
    int members, range, minimum, minutes;
  };
  const Case cases[] = {
      {100, 37, 3, 39},                                                     // 39.075
      {2000, 12, 3, 9}, {0, 20, 3, 23}, {4000, 20, 3, 3}, {2000, 5, 3, 6},  // 5.5
      {2000, 7, 3, 6},                                                      // 6.5
      {3800, 10, 1, 2},                                                     // 1.5
      {1000, 2, 1, 2},                                                      // 2.5
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LifespanLimitFor(c.members, c.range, c.minimum), 1024 * c.minutes)
        << c.members << " members, range " << c.range;
  }
}

TEST_F(CensusTest, CountsByDietAndKeepsTheMaximum) {
  Populate(2, 5, 3, 1);
  world.Bugs[3].hp = 0;  // one Herbivore dead
  RunCensus(world);
  EXPECT_EQ(world.Census.Population, 10);
  EXPECT_EQ(world.Census.PopAbno, 2);
  EXPECT_EQ(world.Census.PopHerb, 4);
  EXPECT_EQ(world.Census.PopCarn, 3);
  EXPECT_EQ(world.Census.PopOmni, 1);
  EXPECT_EQ(world.Census.PopMax, 10);
  EXPECT_EQ(world.Census.LifespanLimit[kHerbivore], LifespanLimitFor(4, 37, 3));
  world.Bugs[1].hp = 0;
  RunCensus(world);
  EXPECT_EQ(world.Census.Population, 9);
  EXPECT_EQ(world.Census.PopMax, 10);
}

TEST_F(CensusTest, HistoriesShiftOncePerTickByTheirSpacing) {
  // Mark every sample with its own index so a shift is visible.
  for (int s = 0; s < kHistorySeries; ++s) {
    for (int e = 0; e < kHistorySamples; ++e) {
      world.Census.PopHistoryLog[s][e] = static_cast<uint16_t>(1000 + e);
      world.Census.PopHistoryLinear[s][e] = static_cast<uint16_t>(1000 + e);
    }
  }
  Populate(1, 2, 3, 4);
  world.TickCount = 4096;
  world.Census.LastCensusTick = 4095;
  RunCensus(world);
  const uint16_t counts[kHistorySeries] = {1, 2, 3, 4, 10};
  for (int s = 0; s < kHistorySeries; ++s) {
    EXPECT_EQ(world.Census.PopHistoryLog[s][0], counts[s]);
    EXPECT_EQ(world.Census.PopHistoryLinear[s][0], counts[s]);
  }
  const auto& log = world.Census.PopHistoryLog[4];
  EXPECT_EQ(log[1], 1000);  // block 1 took sample 0's old value
  EXPECT_EQ(log[31], 1030);
  EXPECT_EQ(log[32], 1031);   // block 2 takes the last of block 1
  EXPECT_EQ(log[192], 1191);  // block 7 (samples 192..223) shifted
  EXPECT_EQ(log[223], 1222);
  EXPECT_EQ(log[224], 1224);  // block 8 (every 8192 ticks) did not
  EXPECT_EQ(log[255], 1255);
  const auto& linear = world.Census.PopHistoryLinear[4];
  EXPECT_EQ(linear[1], 1000);
  EXPECT_EQ(linear[255], 1254);

  // A second census in the same tick (after a hatch) shifts nothing.
  RunCensus(world);
  EXPECT_EQ(log[1], 1000);
  EXPECT_EQ(linear[1], 1000);

  // At 64 only block 1 moves; the linear history only renews sample 0.
  world.TickCount = 4096 + 64;
  RunCensus(world);
  EXPECT_EQ(log[1], 10);
  EXPECT_EQ(log[32], 1031);
  EXPECT_EQ(linear[1], 1000);
}

TEST_F(CensusTest, WatchGraphAndPanelCalls) {
  InstallCountingSeam();
  Populate(0, 3, 0, 0);
  Shell.SimRunning = true;
  Shell.GraphicsOn = true;
  Shell.ViewMode = 2;
  world.TickCount = 64;
  world.Census.LastCensusTick = 63;
  RunCensus(world);
  EXPECT_EQ(gSeam.drawWatchGraph, 1);
  EXPECT_EQ(gSeam.drawStatisticsPanel, 1);
  RunCensus(world);  // same tick: the graph again, the panel not
  EXPECT_EQ(gSeam.drawWatchGraph, 2);
  EXPECT_EQ(gSeam.drawStatisticsPanel, 1);
  world.TickCount = 65;
  RunCensus(world);
  EXPECT_EQ(gSeam.drawWatchGraph, 2);
  EXPECT_EQ(gSeam.drawStatisticsPanel, 2);
  Shell.SimRunning = false;
  world.TickCount = 66;
  RunCensus(world);
  EXPECT_EQ(gSeam.drawStatisticsPanel, 2);
  EXPECT_EQ(world.Census.LastCensusTick, 66);

  // Graphics off: every shown count is forgotten.
  for (int16_t& shown : world.Census.ShownCounts) shown = 5;
  Shell.GraphicsOn = false;
  world.TickCount = 96;
  RunCensus(world);
  EXPECT_EQ(gSeam.drawWatchGraph, 2);
  for (int16_t shown : world.Census.ShownCounts) EXPECT_EQ(shown, -1);
}

TEST_F(CensusTest, AHatchCountsTheNewbornAtOnce) {
  Populate(0, 2, 0, 0);
  RunCensus(world);
  HatchBug(world, 0, 0);
  EXPECT_EQ(world.Census.Population, 3);
}

}  // namespace
