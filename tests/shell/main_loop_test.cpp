// The main loop: ticks, pacing, the idle counter, the tick bound, quitting
// from outside and the extinction stop.
#include <cmath>

#include "platform/platform.h"
#include "program/shell_state.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "sim/census_state.h"
#include "sim/simulation.h"

namespace {

class MainLoopTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    AddBug(1, 1000, 1000);
    AddBug(2, 3000, 2000);
    RunCensus(world);
  }
};

TEST_F(MainLoopTest, RunsTheBoundedTicksPacedToTheClock) {
  ::Run.tickLimit = 20;
  const double start = platform.NowMs();
  RunSimulation();
  EXPECT_EQ(world.TickCount, 20);
  EXPECT_TRUE(Shell.QuitFlag);
  EXPECT_FALSE(Shell.SimRunning);
  // Each paced tick lasts until the clock byte changes: about 55 ms.
  EXPECT_GE(platform.NowMs() - start, 19 * 54.0);
  EXPECT_GT(Shell.IdleCount, 10);

  ResetRunControl();
  ::Run.tickLimit = 0;  // no tick at all
  RunSimulation();
  EXPECT_EQ(world.TickCount, 20);
}

// A backend that sleeps through the pacing wait as the window does: the
// clock jumps to the next tick and the wait counts its milliseconds.
class SleepingPlatform : public HeadlessPlatform {
 public:
  int WaitForTickOrInput(uint8_t reference, int /*stepMs*/) override {
    const double start = NowMs();
    while (ClockTick() == reference) AdvanceMs(0.1);
    waitedMs = NowMs() - start;
    ++waits;
    return static_cast<int>(std::ceil(waitedMs));
  }
  double waitedMs = 0;
  int waits = 0;
};

TEST_F(MainLoopTest, TheIdleCounterIsTheMillisecondsThePacingWaitSlept) {
  SleepingPlatform sleeper;
  InstallPlatform(&sleeper);
  ::Run.tickLimit = 3;
  RunSimulation();
  InstallPlatform(&platform);
  EXPECT_EQ(sleeper.waits, 3) << "one wait a tick";
  // Counted as a loop of 1 ms delays counts: a step a millisecond, less one.
  EXPECT_EQ(Shell.IdleCount, static_cast<int>(std::ceil(sleeper.waitedMs)) - 1);
  EXPECT_GE(Shell.IdleCount, 40);
}

TEST_F(MainLoopTest, TimingControlOrGraphicsOffMeansNoWait) {
  for (bool graphics : {true, false}) {
    ResetRunControl();
    Shell.GraphicsOn = graphics;
    Shell.TimingControl = !graphics;
    ::Run.tickLimit = 50;
    const double start = platform.NowMs();
    RunSimulation();
    EXPECT_EQ(Shell.IdleCount, 0) << "graphics " << graphics;
    EXPECT_LT(platform.NowMs() - start, 50 * 5.0) << "graphics " << graphics;
  }
}

TEST_F(MainLoopTest, TheIdleCounterShowsEightZerosWithTimingControlOff) {
  // A world past 2^31 ticks keeps the rhythm of every 32nd tick.
  for (const uint32_t start : {0u, 2147483648u}) {
    ResetRunControl();
    world.TickCount = start;
    Shell.TimingControl = false;
    Shell.ViewMode = 0;
    ::Run.tickLimit = 8;  // the counter is drawn when TickCount mod 32 is 8
    std::fill(std::begin(platform.screen), std::end(platform.screen), 0);
    RunSimulation();
    // Font 3 of the fixture puts one dot per glyph at its top-left: "00000000"
    // stands at (141, 173) in 5-pixel steps, on a black bar.
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(platform.screen[173 * 320 + 141 + 5 * i], 10) << "start " << start << ", " << i;
    }
  }
}

TEST_F(MainLoopTest, AQuitRequestEndsTheLoopAtTheEndOfThePass) {
  platform.RequestQuit();
  RunSimulation();
  EXPECT_EQ(world.TickCount, 1);
  EXPECT_TRUE(Shell.QuitFlag);
  platform.ClearQuitRequest();
}

TEST_F(MainLoopTest, ExtinctionStopsOnlyWhenTheSecondCensusFindsNoBug) {
  // The panel is drawn by the first census of each tick, after the counts:
  // bringing a bug back there leaves the first census at 0 and the second
  // finding a bug.
  static bool revived = false;
  revived = false;
  KillBug(1);
  KillBug(2);
  Display.drawStatisticsPanel = [] {
    World& shown = ProgramWorld();
    if (shown.Census.Population == 0 && !revived) {
      revived = true;
      shown.Bugs[2].hp = 5;
      ChainInsert(shown, 2);
    }
  };
  Shell.CrittersShown = false;
  ::Run.tickLimit = 3;
  RunSimulation();
  EXPECT_TRUE(revived);
  EXPECT_EQ(::Run.ticksRun, 3u);
  EXPECT_FALSE(Shell.CrittersShown);  // the stop never drew its map

  // Now nothing comes back: the stop shows over the map, waits for Enter or
  // ESC, and the loop ends after that tick.
  ResetRunControl();
  Display.drawStatisticsPanel = nullptr;
  KillBug(2);
  ::Run.tickLimit = 5;
  const double t = platform.NowMs();
  platform.PushKey('A', t + 100);
  platform.PushKey(kKeyEsc, t + 200);
  RunSimulation();
  EXPECT_EQ(::Run.ticksRun, 1u);
  EXPECT_TRUE(Shell.CrittersShown);
  EXPECT_TRUE(Shell.QuitFlag);
  EXPECT_TRUE(platform.ScriptEmpty());
  EXPECT_EQ(platform.KeysWaiting(), 0u);  // drained after the stop
}

}  // namespace
