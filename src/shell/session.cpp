#include "shell/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  std::string screenshotError;
  if (!line.screenshotPath.empty() && !CanWriteLater(line.screenshotPath, &screenshotError)) {
    platform.ErrorWrite("larvium: cannot create " + line.screenshotPath + ": " + screenshotError +
                        "\n");
    UnlockSavedWorld();
    return 2;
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

  platform.displayLost = SaveForLostDisplay;
  int code = 0;
  try {
    StartUnits();
    StartUp();
    StartAutosave();
    Run.worldMade = true;
    RunSimulation();
    WriteScreenshot();
    ShutDown();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  platform.CloseDisplay();
  UnlockSavedWorld();
  platform.displayLost = nullptr;
  if (!CloseStats() && code == 0) code = 1;
  return code;
}
