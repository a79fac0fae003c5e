#include "shell/session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "experiment/experiment.h"
#include "files/container.h"
#include "files/resources.h"
#include "gfx/gfx_state.h"
#include "platform/png_writer.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "sim/census_state.h"
#include "sim/display_seam.h"
#include "sim/world.h"
#include "worldgen/height_field.h"

namespace {

void ResetEverything() {
  ResetShellState();
  ResetCensusState();
  ResetGfxState();
  ResetSimDisplay();
  ResetImageBanks();
  ResetHeightField();
  ResetRunControl();
  ResetExperiment();
  Sim.Config = SimConfig{};
  Sim.BugTickCount = 0;
}

void WriteScreenshot() {
  if (Run.screenshotPath.empty()) return;
  std::string error;
  if (!WriteIndexedPng(Run.screenshotPath, Plat().screen, kScreenWidth, kScreenHeight,
                       Plat().colourRegisters, &error)) {
    Plat().ErrorWrite("larvium: cannot write the screenshot " + Run.screenshotPath + ": " + error +
                      "\n");
    Run.laterFailure = true;
  }
}

// The experiment's files once the main loop has ended; a failed one is
// reported and the exit code says so.
void FinishOutputs() {
  std::string errors;
  if (!FinishExperimentOutputs(StartSeed(), &errors)) {
    Plat().ErrorWrite("larvium: " + errors);
    Run.laterFailure = true;
  }
}

ExperimentOptions ExperimentOptionsOf(const CommandLine& line, Platform& platform) {
  ExperimentOptions options;
  options.statsEvery = line.statsEvery;
  options.statsPath = line.statsPath;
  options.genesPath = line.genesPath;
  options.summaryPath = line.summaryPath;
  options.plotPath = line.plotPath;
  options.progress = line.headless && !line.quiet && platform.ErrorIsTerminal();
  options.plannedTicks = line.ticks.value_or(0);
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

int RunLarvium(const CommandLine& line, Platform& platform) {
  InstallPlatform(&platform);
  ResetEverything();
  Run.tickLimit = line.ticks;
  Run.answer = line.answer;
  Run.programArgs = line.programArgs;
  Run.screenshotPath = line.screenshotPath;
  if (line.seed) {
    SetFixedSeed(*line.seed);
  } else {
    ClearFixedSeed();
  }
  Run.settings = line.settings;
  std::string error;
  if (!SettingsFitANewWorld(line, &error) ||
      !OpenExperimentOutputs(ExperimentOptionsOf(line, platform), &error)) {
    platform.ErrorWrite("larvium: " + error + "\n");
    return 2;
  }

  int code = 0;
  try {
    StartUnits();
    StartUp();
    RunSimulation();
    WriteScreenshot();
    FinishOutputs();
    ShutDown();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  platform.CloseDisplay();
  // A run that ended early (a fatal error) leaves its CSV lines as written
  // and no summary or plot.
  ResetExperiment();
  return code;
}
