#include "shell/session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/resources.h"
#include "gfx/gfx_state.h"
#include "platform/png_writer.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "program/random.h"
#include "program/shell_state.h"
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

// Returns false when the statistics file did not get all its lines.
bool CloseStats() {
  if (!Run.stats) return true;
  const bool ok = !Run.statsFailed && std::fclose(Run.stats) == 0;
  if (Run.statsFailed) std::fclose(Run.stats);
  Run.stats = nullptr;
  if (!ok) Plat().ErrorWrite("larvium: writing " + Run.statsPath + " failed\n");
  return ok;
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
  if (!line.statsPath.empty()) {
    Run.statsPath = line.statsPath;
    Run.stats = std::fopen(line.statsPath.c_str(), "w");
    if (!Run.stats) {
      platform.ErrorWrite("larvium: cannot create " + line.statsPath + ": " + std::strerror(errno) +
                          "\n");
      UnlockSavedWorld();
      return 2;
    }
    if (std::fputs("tick,population,herbivores,carnivores,omnivores,abnormal\n", Run.stats) < 0) {
      Run.statsFailed = true;
    }
  }

  int code = 0;
  try {
    StartUnits();
    StartUp();
    StartAutosave();
    RunSimulation();
    WriteScreenshot();
    ShutDown();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  platform.CloseDisplay();
  UnlockSavedWorld();
  if (!CloseStats() && code == 0) code = 1;
  return code;
}
