#include "experiment/population_record.h"

void StartRecord(PopulationRecord& record, int64_t tick, const SeriesCounts& before) {
  record = PopulationRecord{};
  record.before = before;
  // The plot starts from the world as the run found it.
  record.plot.ticks.push_back(tick);
  record.plot.counts.push_back(before);
}

void RecordSample(PopulationRecord& record, int64_t tick, const SeriesCounts& counts) {
  const bool first = record.samples == 0;
  for (int s = 0; s < kRecordSeriesCount; ++s) {
    SeriesRecord& r = record.series[s];
    const int previous = first ? record.before[s] : r.final;
    const int now = counts[s];
    if (first) {
      r.least = r.greatest = now;
    } else {
      if (now < r.least) r.least = now;
      if (now > r.greatest) r.greatest = now;
    }
    if (previous > 0 && now == 0) {
      ++r.extinctions;
      if (!r.firstExtinctTick) r.firstExtinctTick = tick;
    } else if (previous == 0 && now > 0 && r.extinctions > 0) {
      // Only a return after a death this run saw: a diet that first appears
      // (the first omnivore) has not recovered from anything.
      ++r.recoveries;
    }
    r.final = now;
    r.sum += now;
  }

  // Point 0 of the plot is the start, so this sample is point samples + 1.
  PlotSamples& plot = record.plot;
  const uint64_t point = record.samples + 1;
  if (point % plot.stride == 0) {
    if (plot.ticks.size() == PlotSamples::kPlotPoints) {
      // Keep samples 0, 2, 4, ... of those kept: every (2 x stride)-th of the run.
      size_t kept = 0;
      for (size_t i = 0; i < plot.ticks.size(); i += 2, ++kept) {
        plot.ticks[kept] = plot.ticks[i];
        plot.counts[kept] = plot.counts[i];
      }
      plot.ticks.resize(kept);
      plot.counts.resize(kept);
      plot.stride *= 2;
    }
    if (point % plot.stride == 0) {
      plot.ticks.push_back(tick);
      plot.counts.push_back(counts);
    }
  }
  plot.lastTick = tick;
  plot.last = counts;
  ++record.samples;
}

std::vector<int64_t> PlotTicks(const PlotSamples& plot) {
  std::vector<int64_t> ticks = plot.ticks;
  if (plot.lastTick && (ticks.empty() || ticks.back() != *plot.lastTick)) {
    ticks.push_back(*plot.lastTick);
  }
  return ticks;
}

std::vector<double> PlotValues(const PlotSamples& plot, int series) {
  std::vector<double> values;
  values.reserve(plot.counts.size() + 1);
  for (const SeriesCounts& c : plot.counts) values.push_back(c[series]);
  // The same condition as in PlotTicks keeps both lists equally long.
  if (plot.lastTick && (plot.ticks.empty() || plot.ticks.back() != *plot.lastTick)) {
    values.push_back(plot.last[series]);
  }
  return values;
}
