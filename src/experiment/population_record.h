// What a run's census did over the whole run, tick by tick: for the total and
// each diet the least, greatest and mean count, when it first died out and how
// often it died out and came back (the summary), and evenly thinned samples of
// every count for the plot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Series of the record: the total, then the diets in the statistics file's
// order.
enum RecordSeries { kRecordTotal = 0, kRecordHerb, kRecordCarn, kRecordOmni, kRecordAbno };
constexpr int kRecordSeriesCount = 5;
using SeriesCounts = std::array<int, kRecordSeriesCount>;

struct SeriesRecord {
  int final = 0, least = 0, greatest = 0;
  int64_t sum = 0;
  std::optional<int64_t> firstExtinctTick;
  int extinctions = 0;  // from some members to none
  int recoveries = 0;   // from none back to some, after one of those extinctions
};

// Keeps at most kPlotPoints samples a series, evenly spaced: when full, every
// second one is dropped and from then on only every second tick is kept.
struct PlotSamples {
  static constexpr size_t kPlotPoints = 4096;
  uint64_t stride = 1;  // points kept are every stride-th, point 0 the run's start
  std::vector<int64_t> ticks;
  std::vector<SeriesCounts> counts;
  // The run's last sample, kept apart so the line always reaches the end.
  std::optional<int64_t> lastTick;
  SeriesCounts last{};
};

struct PopulationRecord {
  SeriesCounts before{};  // the counts when the run started
  uint64_t samples = 0;
  std::array<SeriesRecord, kRecordSeriesCount> series;
  PlotSamples plot;
};

// The run starts at this tick with these counts (the world as loaded or made).
void StartRecord(PopulationRecord& record, int64_t tick, const SeriesCounts& before);
// One tick's census.
void RecordSample(PopulationRecord& record, int64_t tick, const SeriesCounts& counts);

// The plot's points in order, the run's last sample included once.
std::vector<int64_t> PlotTicks(const PlotSamples& plot);
std::vector<double> PlotValues(const PlotSamples& plot, int series);
