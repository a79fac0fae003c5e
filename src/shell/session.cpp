#include "shell/session.h"

#include "experiment/experiment.h"
#include "files/container.h"
#include "files/resources.h"
#include "files/saved_simulation.h"
#include "gfx/gfx_state.h"
#include "platform/png_writer.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "shell/run_control.h"
#include "shell/run_outputs.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "sim/census_state.h"
#include "sim/display_seam.h"
#include "sim/world.h"
#include "worldgen/height_field.h"
#include "worldgen/world_generation.h"

namespace {

// Every subsystem's one reset, the world's included.
void ResetEverything() {
  SetProgramWorld(&ShellWorld());
  ResetWorld(ShellWorld());
  ResetShellState();
  ResetGfxState();
  ResetSimDisplay();
  ResetImageBanks();
  ResetHeightField();
  ResetWorldGenState();
  ResetSavedSimulationState();
  ResetRunControl();
  ResetExperiment();
}

void WriteScreenshot() {
  if (Run.screenshotPath.empty()) return;
  std::string error;
  if (!WriteIndexedPng(Run.screenshotPath, Plat().screen, kScreenWidth, kScreenHeight,
                       Plat().colourRegisters, &error)) {
    Plat().ErrorWrite("larvium: " + error + "\n");
    Run.laterFailure = true;
  }
}

// The experiment's files once the main loop has ended; a failed one is
// reported and the exit code says so.
void FinishOutputs() {
  World& world = ProgramWorld();
  Run.outputsFinished = true;
  std::string errors;
  if (!FinishExperimentOutputs(world, StartSeed(), Run.ending, &errors)) {
    Plat().ErrorWrite("larvium: " + errors);
    Run.laterFailure = true;
  }
}

// The window system went away for good: the backend ends the program after
// this returns, from wherever the break was found.  A world that exists is
// saved the way shutdown saves it; before one exists there is nothing to save.
int SaveForLostDisplay() {
  Platform& p = Plat();
  if (!Run.worldMade) {
    p.ErrorWrite("larvium: the window system went away before a world was made; nothing saved\n");
    ResetExperiment();  // the backend ends the program: no temporary is left behind
    return 1;
  }
  std::string error;
  if (SaveWorld(&error)) {
    p.ErrorWrite("larvium: the window system went away; the world was saved\n");
  } else {
    p.ErrorWrite("larvium: the window system went away, and Larvium.SIM could not be saved: " +
                 error + "\n");
  }
  // The run's outputs are finished as for a quit signal; the screen is gone
  // with the window system, but its memory still holds the last picture.
  if (!Run.outputsFinished) {
    Run.ending = RunEnding{"window system lost", ""};
    WriteScreenshot();
    FinishOutputs();
  }
  return 1;
}

ExperimentOptions ExperimentOptionsOf(const CommandLine& line, Platform& platform) {
  ExperimentOptions options;
  options.statsEvery = line.statsEvery;
  options.statsPath = line.statsPath;
  options.genesPath = line.genesPath;
  options.summaryPath = line.summaryPath;
  options.plotPath = line.plotPath;
  options.lineagePath = line.lineagePath;
  options.treePath = line.treePath;
  options.geneCountsPath = line.geneCountsPath;
  options.genePlotPath = line.genePlotPath;
  options.resumeOutputs = line.resumeOutputs;
  options.progress = line.headless && !line.quiet && platform.ErrorIsTerminal();
  options.ticksRequested = line.ticks;
  options.toTick = line.toTick;
  return options;
}

// A new world starts from the menu's start-up values, so the settings can be
// checked against them before anything starts; a continued world's are
// checked once it is loaded.
bool SettingsFitANewWorld(const CommandLine& line, std::string* error) {
  if (line.settings.empty()) return true;
  if (line.answer != StartAnswer::kNew && FileExists(SavedWorldFile())) return true;
  SimConfig check = DefaultSimConfig();
  return ApplySettings(check, line.settings, error);
}

}  // namespace

World& ShellWorld() {
  // Static storage: a World is too large for the stack.
  static World world;
  return world;
}

int RunLarvium(const CommandLine& line, Platform& platform) {
  InstallPlatform(&platform);
  ResetEverything();
  Run.tickLimit = line.ticks;
  Run.toTick = line.toTick;
  Run.answer = line.answer;
  Run.programArgs = line.programArgs;
  Run.screenshotPath = line.screenshotPath;
  Run.autosaveMs = line.autosaveMs;
  // Before anything is asked or any file is written: a second Larvium in the
  // same folder would share (and replace) this one's save.
  if (!LockSavedWorld()) return 1;
  if (line.seed) {
    SetFixedSeed(*line.seed);
  } else {
    ClearFixedSeed();
  }
  Run.settings = line.settings;
  // Every output is looked at before anything is opened or any tick runs.
  std::string error = RefuseRunOutputs(line);
  if (!error.empty() || !SettingsFitANewWorld(line, &error) ||
      !OpenExperimentOutputs(ExperimentOptionsOf(line, platform), &error)) {
    platform.ErrorWrite("larvium: " + error + "\n");
    UnlockSavedWorld();
    return 2;
  }

  platform.displayLost = SaveForLostDisplay;
  int code = 0;
  try {
    StartUnits();
    StartUp();
    StartAutosave();
    Run.worldMade = true;
    RunSimulation();
    platform.MainLoopEnded();
    WriteScreenshot();
    FinishOutputs();
    ShutDown();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  platform.CloseDisplay();
  FinishExperimentAfterFailure();
  UnlockSavedWorld();
  platform.displayLost = nullptr;
  return code;
}
