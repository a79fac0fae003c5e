#include "shell/session.h"

#include <fcntl.h>
#include <unistd.h>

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

// The screenshot is written when the run ends; a path that cannot take it is
// found out now, before the run, without leaving a file behind or emptying one
// that is there.
bool CanWriteLater(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return true;
  }
  if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
  }
  *error = std::strerror(errno);
  return false;
}

// The window system went away for good: the backend ends the program after
// this returns, from wherever the break was found.  A world that exists is
// saved the way shutdown saves it; before one exists there is nothing to save.
int SaveForLostDisplay() {
  Platform& p = Plat();
  if (!Run.worldMade) {
    p.ErrorWrite("larvium: the window system went away before a world was made; nothing saved\n");
    return 1;
  }
  std::string error;
  if (SaveWorld(&error)) {
    p.ErrorWrite("larvium: the window system went away; the world was saved\n");
  } else {
    p.ErrorWrite("larvium: the window system went away, and Larvium.SIM could not be saved: " +
                 error + "\n");
  }
  return 1;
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
  Run.autosaveMs = line.autosaveMs;
  // Before anything is asked or any file is written: a second Larvium in the
  // same folder would share (and replace) this one's save.
  if (!LockSavedWorld()) return 1;
  if (line.seed) {
    SetFixedSeed(*line.seed);
  } else {
    ClearFixedSeed();
  }
  std::string screenshotError;
  if (!line.screenshotPath.empty() && !CanWriteLater(line.screenshotPath, &screenshotError)) {
    platform.ErrorWrite("larvium: cannot create " + line.screenshotPath + ": " + screenshotError +
                        "\n");
    UnlockSavedWorld();
    return 2;
  }
  Run.settings = line.settings;
  std::string error;
  if (!SettingsFitANewWorld(line, &error) ||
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
  // A run that ended early (a fatal error) leaves its CSV lines as written
  // and no summary or plot.
  ResetExperiment();
  UnlockSavedWorld();
  platform.displayLost = nullptr;
  return code;
}
