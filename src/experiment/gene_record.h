// The genes over a whole run, for the gene chart: each diet's count, mean and
// standard deviation of the six genes at evenly thinned ticks (every
// stride-th tick of the world; when the record is full every second sample
// goes and the stride doubles), and the run's last tick.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "experiment/gene_stats.h"

struct GeneSample {
  int64_t tick = 0;
  std::array<int, 4> count{};                        // by Diet code
  std::array<std::array<float, 6>, 4> mean{}, sd{};  // by Diet code, gene
};

struct GeneRecord {
  static constexpr size_t kMaxSamples = 1024;
  uint64_t stride = 8;
  std::vector<GeneSample> samples;
};

GeneSample GeneSampleOf(int64_t tick, const DietGeneStats stats[4]);
// Whether a sample of this tick is wanted; the run's first and last are
// added besides.
bool GeneRecordWants(const GeneRecord& record, int64_t tick);
// Adds a sample of a later tick than the last one kept (the same tick again
// replaces it).  Thinning keeps the first and the last sample.
void AddGeneSample(GeneRecord& record, const GeneSample& sample);
