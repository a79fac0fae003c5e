// The main loop: one simulation tick per pass, paced to the 18.2 Hz clock,
// with the idle counter and the extinction stop.
#include "experiment/experiment.h"
#include "gfx/fonts.h"
#include "platform/platform.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "sim/census_state.h"
#include "sim/simulation.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

// Where the idle counter stands in each view mode.
void DrawIdleCounter() {
  static constexpr int kX[3] = {141, 288, 288};
  static constexpr int kY[3] = {173, 0, 194};
  const int mode = Shell.ViewMode <= 2 ? Shell.ViewMode : 0;
  TextScreenOnBlack(kX[mode], kY[mode], ZeroPad(Shell.IdleCount, 8), 10, 3);
}

bool TickLimitReached() {
  return (Run.tickLimit && Run.ticksRun >= *Run.tickLimit) ||
         (Run.toTick && ProgramWorld().TickCount >= *Run.toTick);
}

}  // namespace

void RunSimulation() {
  World& world = ProgramWorld();
  Shell.QuitFlag = false;
  Shell.ViewX = 0;
  Shell.ViewY = 0;
  Shell.LocatorCellX = -1;
  Shell.LocatorCellY = -1;
  Shell.SimRunning = true;
  world.Census.Population = 0;
  world.Census.ShownCounts[kShownTotal] = 0;
  world.Census.ShownCounts[kShownCarn] = 0;
  Shell.IdleCount = 10;  // the first bug pass counts as having spare time

  SetUpViewScreen();
  // A world continued exactly keeps the chains the next tick would have
  // walked (see TakeUpSavedGenerator).
  if (!Run.continuedExactly) RebuildCellIndex(world);
  Run.continuedExactly = false;
  DrawViewport(Shell.ViewX, Shell.ViewY);
  if (Shell.ViewMode == 1 && Shell.GraphicsOn) DrawLiveMap();

  // Any start value will do: the first tick then waits at most one period.
  uint8_t pacingReference = Plat().ClockTick();
  if (TickLimitReached()) Shell.QuitFlag = true;

  StartExperimentRun(world);
  bool extinct = false;
  while (!Shell.QuitFlag) {
    // Bug ticks, viewport, TickCount + 1, census, regrowth at 5, chains at 73.
    RunSimulationTick(world);
    RecordExperimentTick(world);

    // The pacing wait: the body runs at least once, so keys are handled every
    // tick.  While the wait is paced the platform sleeps until the clock ticks
    // or input arrives, counting the 1 ms steps a plain delay loop would make.
    do {
      HandleCommandKeys();
      if (Shell.TimingControl && Shell.GraphicsOn) {
        Shell.IdleCount += Plat().WaitForTickOrInput(pacingReference, 1);
      } else {
        ++Shell.IdleCount;
        Plat().DelayMs(1);
      }
    } while (Plat().ClockTick() == pacingReference && Shell.TimingControl && Shell.GraphicsOn);
    pacingReference = Plat().ClockTick();
    Shell.LastClockTick = pacingReference;
    --Shell.IdleCount;

    if (Shell.GraphicsOn && (Shell.TimingControl || world.TickCount % 32 == 8)) {
      DrawIdleCounter();
    }

    if (world.Census.Population == 0) {
      RunCensus(world);
      if (world.Census.Population == 0) {
        ExtinctionStop();
        extinct = true;
        Shell.QuitFlag = true;
      }
    }

    ++Run.ticksRun;
    if (QuitAsked() || TickLimitReached()) Shell.QuitFlag = true;
    if (!Shell.QuitFlag) AutosaveIfDue();  // the shutdown saves anyway
  }
  Run.ending = extinct              ? RunEnding{"extinct", ""}
               : TickLimitReached() ? RunEnding{"ticks", ""}
               : QuitSignalled()    ? RunEnding{"signal", QuitSignalName()}
                                    : RunEnding{"quit", ""};
  EndExperimentRun(world);
  Shell.SimRunning = false;
}
