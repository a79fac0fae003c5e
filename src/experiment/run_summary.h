// The run's summary: one JSON object written when the run ends, with the
// program's version, the seed, every setting, the run's length and speed, and
// what the census saw of the total and each diet.
#pragma once

#include <cstdint>
#include <string>

#include "experiment/population_record.h"
#include "sim/lineage.h"
#include "sim/world.h"

struct RunSummaryInput {
  uint64_t seed = 0;
  SimConfig config{};
  uint64_t ticksRun = 0;
  int64_t finalTick = 0;
  double wallSeconds = 0;
  const PopulationRecord* record = nullptr;
  // Hatches and deaths by cause over the run, by Diet code (null: none).
  const LifeLedger* lives = nullptr;
};

// The JSON text, pretty-printed, ending in a line end.
std::string RunSummaryJson(const RunSummaryInput& input);
