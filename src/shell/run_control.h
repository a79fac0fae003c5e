// What the front end's command line asks of one run, beyond the program's own
// behaviour: a bound on the ticks, the start-up answer, the menu parameters to
// set and the screenshot (the statistics and the other experiment outputs are
// experiment/experiment.h's).  One instance, `Run`; ResetRunControl clears it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiment/run_summary.h"
#include "experiment/settings.h"
#include "shell/options.h"

struct RunControl {
  std::optional<uint64_t> tickLimit;  // main-loop passes, then quit-and-save
  std::optional<uint64_t> toTick;     // or the world's TickCount, then quit-and-save
  uint64_t ticksRun = 0;
  StartAnswer answer = StartAnswer::kAsk;
  std::vector<std::string> programArgs;  // for the BUGTEST rule
  std::vector<SettingValue> settings;    // applied to the world before the first tick
  std::string screenshotPath;
  bool laterFailure = false;           // a requested output failed: the exit code says so
  std::string afterGraphicsMessage;    // console line written once graphics end
  int saveLockFd = -1;                 // the lock on the save's folder, for the whole run
  bool keepSaveAsItIs = false;         // a damaged save could not be moved aside
  std::optional<uint64_t> autosaveMs;  // real time between autosaves
  uint64_t nextAutosaveAtMs = 0;       // Plat().RealTimeMs() of the next one
  bool worldMade = false;              // start-up made or loaded a world
  RunEnding ending;                    // how the main loop ended, for the summary
  bool outputsFinished = false;        // the screenshot and experiment files are written
  // A continued world that goes on exactly where it was saved: its generator
  // was taken up and its cell chains kept, so the main loop does not rebuild
  // them before its first tick.
  bool continuedExactly = false;
};

extern RunControl Run;

void ResetRunControl();
