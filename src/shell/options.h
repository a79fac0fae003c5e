// The front end's command line: the options that choose the backend, fix the
// seed, bound the run and ask for output files.  They are taken out of the
// argument list before the program's own rule (BUGTEST) sees the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiment/settings.h"

enum class StartAnswer { kAsk, kNew, kContinue };

struct CommandLine {
  bool headless = false;
  std::optional<uint64_t> seed;
  std::optional<uint64_t> ticks;   // main-loop passes before quit-and-save
  std::optional<uint64_t> toTick;  // the world's TickCount at which to quit-and-save
  StartAnswer answer = StartAnswer::kAsk;
  std::string statsPath;
  std::string screenshotPath;
  std::optional<uint64_t> autosaveMs;  // real time between saves while running
  // Experiment options: menu parameters, the statistics rhythm and the run's
  // other output files.
  std::vector<SettingValue> settings;  // --set, in the order given
  uint64_t statsEvery = 1;
  std::string genesPath;
  std::string summaryPath;
  std::string plotPath;
  std::string lineagePath, treePath, geneCountsPath, genePlotPath;
  bool quiet = false;  // no progress line
  bool resumeOutputs = false;
  int scale = 0;  // 0: the largest whole multiple that fits the desktop
  bool fullscreen = false;
  bool square = false;
  bool noSound = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> programArgs;  // what the program's own rule sees
  std::vector<std::string> warnings;     // one line each, for standard error
};

struct ParsedCommandLine {
  bool ok = false;
  std::string error;  // one line, when !ok
  CommandLine line;
};

// Pure: no output, no exit.  args excludes the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The program's own rule for one argument: upper-cased, one leading "-", "/"
// or "\" dropped, then compared with BUGTEST.
bool IsBugTestArgument(const std::string& arg);

std::string HelpText();
std::string VersionText();
