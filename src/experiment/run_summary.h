// The run's summary: one JSON object written when the run ends, with the
// program's version, the seed, every setting's effective value, the run's
// length, how it ended and its speed, and what the census saw of the total
// and each diet (a mean is over the ticks run).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "experiment/population_record.h"
#include "sim/lineage.h"
#include "sim/world.h"

// How the main loop ended, as the summary names it: "ticks" (the --ticks
// bound), "extinct", "signal" (with the signal's name), "window system lost"
// or "quit" (from the program's own quit).
struct RunEnding {
  std::string ended = "quit";
  std::string signal;  // "SIGTERM", ... when ended is "signal"
};

struct RunSummaryInput {
  uint64_t seed = 0;
  SimConfig config{};
  std::optional<uint64_t> ticksRequested;  // none: the run had no --ticks bound
  uint64_t ticksRun = 0;
  int64_t finalTick = 0;
  RunEnding ending;
  double wallSeconds = 0;
  const PopulationRecord* record = nullptr;
  // Hatches and deaths by cause over the run, by Diet code (null: none).
  const LifeLedger* lives = nullptr;
};

// The JSON text, pretty-printed, ending in a line end.
std::string RunSummaryJson(const RunSummaryInput& input);
