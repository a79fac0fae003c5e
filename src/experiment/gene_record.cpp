/*
 * Reduces diet statistics to compact samples and keeps a run's list of them bounded, by doubling
 * the stride and thinning in place whenever it overflows.
 */
#include "experiment/gene_record.h"

GeneSample GeneSampleOf(int64_t tick, const DietGeneStats stats[4]) {
  GeneSample s;
  s.tick = tick;
  for (int d = 0; d < 4; ++d) {
    s.count[d] = stats[d].count;
    for (int g = 0; g < 6; ++g) {
      s.mean[d][g] = static_cast<float>(stats[d].geneMean[g]);
      s.sd[d][g] = static_cast<float>(stats[d].geneSd[g]);
    }
  }
  return s;
}

bool GeneRecordWants(const GeneRecord& record, int64_t tick) {
  return tick % static_cast<int64_t>(record.stride) == 0;
}

void AddGeneSample(GeneRecord& record, const GeneSample& sample) {
  auto& samples = record.samples;
  if (!samples.empty() && samples.back().tick == sample.tick) samples.pop_back();
  samples.push_back(sample);
  if (samples.size() <= GeneRecord::kMaxSamples) return;
  // Samples at ticks 0, 8, ... 8192 are 1025, one too many: the stride becomes 16 and 513 stay. A
  // last sample off the stride survives only until a later thinning.
  record.stride *= 2;
  size_t kept = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const bool ends = i == 0 || i + 1 == samples.size();
    if (ends || samples[i].tick % static_cast<int64_t>(record.stride) == 0) {
      samples[kept++] = samples[i];
    }
  }
  samples.resize(kept);
}
