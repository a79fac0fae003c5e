// What the run's record makes of a sequence of censuses: least, greatest,
// mean, extinctions and recoveries for the summary, and evenly thinned points
// for the plot.
#include "experiment/population_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "experiment/experiment.h"
#include "experiment/run_summary.h"
#include "program/shell_state.h"
#include "sim/world.h"
#include "support/own_world.h"

namespace {

TEST(PopulationRecord, ExtinctionsAndRecoveriesOfOneSeries) {
  // The starting census only sets the state that tick 1 is compared with and takes no part in
  // least or greatest: the second case starts at 5 yet expects a greatest of 0. In the third case
  // the counts run 2, then 1, 0, 3, 0, 0, 2, giving deaths at ticks 2 and 4 and returns at 3 and
  // 6; the second zero in a row is no new death.
  struct Case {
    const char* name;
    int before;
    std::vector<int> counts;  // ticks 1, 2, ...
    int extinctions, recoveries;
    std::optional<int64_t> firstExtinct;
    int least, greatest;
  } cases[] = {
      {"never dies out", 5, {4, 6, 5}, 0, 0, std::nullopt, 4, 6},
      {"dies out at the first tick", 5, {0, 0, 0}, 1, 0, 1, 0, 0},
      {"dies out, returns, dies again", 2, {1, 0, 3, 0, 0, 2}, 2, 2, 2, 0, 3},
      // A first appearance is no recovery; a return after a death seen is.
      {"absent from the start: not a death", 0, {0, 0, 1, 0}, 1, 0, 4, 0, 1},
      {"appears, dies out, returns", 0, {2, 0, 1}, 1, 1, 2, 0, 2},
  };
  for (const Case& c : cases) {
    PopulationRecord record;
    // A census lists total, herbivores, carnivores, omnivores and abnormal in that order, so the
    // case's count goes to the two series checked below.
    StartRecord(record, 0, {c.before, 0, c.before, 0, 0});
    for (size_t i = 0; i < c.counts.size(); ++i) {
      RecordSample(record, static_cast<int64_t>(i) + 1, {c.counts[i], 0, c.counts[i], 0, 0});
    }
    for (int s : {kRecordTotal, kRecordCarn}) {
      const SeriesRecord& r = record.series[s];
      EXPECT_EQ(r.extinctions, c.extinctions) << c.name;
      EXPECT_EQ(r.recoveries, c.recoveries) << c.name;
      EXPECT_EQ(r.firstExtinctTick, c.firstExtinct) << c.name;
      EXPECT_EQ(r.least, c.least) << c.name;
      EXPECT_EQ(r.greatest, c.greatest) << c.name;
      EXPECT_EQ(r.final, c.counts.back()) << c.name;
    }
  }
}

TEST(PopulationRecord, PlotPointsStayFewEvenlySpacedAndReachTheEnd) {
  // For 10 ticks the lower bound asks for more than 10 points, so the start and all ten ticks must
  // be kept. Longer runs may be thinned but must keep more than half of kPlotPoints.
  for (int ticks : {10, 4095, 4096, 4097, 10000, 1000001}) {
    PopulationRecord record;
    StartRecord(record, 500, {1, 1, 0, 0, 0});
    // The count equals the number of the tick, so a kept point's value tells which tick it was
    // sampled on.
    for (int t = 1; t <= ticks; ++t) RecordSample(record, 500 + t, {t, t, 0, 0, 0});
    const std::vector<int64_t> x = PlotTicks(record.plot);
    const std::vector<double> y = PlotValues(record.plot, kRecordHerb);
    ASSERT_EQ(x.size(), y.size());
    EXPECT_LE(x.size(), PlotSamples::kPlotPoints + 1) << ticks;
    EXPECT_GT(x.size(), std::min<size_t>(ticks, PlotSamples::kPlotPoints / 2)) << ticks;
    EXPECT_EQ(x.front(), 500);  // the start
    EXPECT_EQ(y.front(), 1);
    EXPECT_EQ(x.back(), 500 + ticks) << ticks;  // the last tick, once
    EXPECT_EQ(y.back(), ticks);
    // Every gap is the same but for the last one, which may be shorter.
    const int64_t step = x[1] - x[0];
    // The bound i + 2 leaves out the last gap, since the final tick is kept even when it falls off
    // the regular spacing.
    for (size_t i = 0; i + 2 < x.size(); ++i) {
      ASSERT_EQ(x[i + 1] - x[i], step) << ticks << " at " << i << " of " << x.size();
      // Point 0 holds the starting count of 1, not 0, and is checked above.
      if (i > 0) {
        EXPECT_EQ(y[i], static_cast<double>(x[i] - 500));  // the sample of its tick
      }
    }
    EXPECT_LE(x.back() - x[x.size() - 2], step);
  }
}

TEST(RunSummary, KeysAndCounts) {
  PopulationRecord record;
  StartRecord(record, 0, {10, 4, 3, 2, 1});
  RecordSample(record, 1, {9, 4, 0, 4, 1});
  RecordSample(record, 2, {11, 6, 0, 4, 1});
  RunSummaryInput input;
  // The largest 64-bit value: a seed passed through a double would be rounded and fail the
  // comparison below.
  input.seed = 18446744073709551615u;
  input.config = DefaultSimConfig();
  input.config.incubation[kHerbivore] = 60;
  input.ticksRequested = 5;
  input.ticksRun = 2;
  input.finalTick = 2;
  input.ending = {"signal", "SIGTERM"};
  input.wallSeconds = 0.5;
  input.record = &record;
  // ordered_json keeps the keys as they stand in the text; the plain json type sorts them, which
  // would hide a change of order.
  const auto j = nlohmann::ordered_json::parse(RunSummaryJson(input));
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"program", "version", "seed", "settings", "ticks_requested",
                                      "ticks_run", "final_tick", "ended", "signal", "wall_seconds",
                                      "ticks_per_second", "populations"}));
  EXPECT_EQ(j["ticks_requested"], 5);
  EXPECT_EQ(j["ended"], "signal");
  EXPECT_EQ(j["signal"], "SIGTERM");
  // A run without --ticks requested none; only a signal names one.
  input.ticksRequested.reset();
  input.ending = {"quit", ""};
  const auto quit = nlohmann::ordered_json::parse(RunSummaryJson(input));
  EXPECT_TRUE(quit["ticks_requested"].is_null());
  EXPECT_FALSE(quit.contains("signal"));
  EXPECT_EQ(j["program"], "larvium");
  EXPECT_EQ(j["version"], "1.13");
  EXPECT_EQ(j["seed"].get<uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(j["settings"].size(), 14u);
  EXPECT_EQ(j["settings"]["herb-incubation"], 60);
  EXPECT_EQ(j["settings"]["herb-lifespan-max"], 40);  // minimum + range, as the menu shows
  EXPECT_EQ(j["ticks_per_second"], 4.0);
  // The carnivores went 3, 0, 0: one death at tick 1, and staying at zero adds none.
  const auto& carn = j["populations"]["carnivore"];
  EXPECT_EQ(carn["final"], 0);
  EXPECT_EQ(carn["first_extinct_tick"], 1);
  EXPECT_EQ(carn["extinctions"], 1);
  EXPECT_EQ(carn["recoveries"], 0);
  // Only ticks 1 and 2 count, with totals of 9 and 11 and a mean of (9 + 11) / 2 = 10.
  const auto& total = j["populations"]["total"];
  EXPECT_EQ(total["least"], 9);
  EXPECT_EQ(total["greatest"], 11);
  EXPECT_EQ(total["mean"], 10.0);
  EXPECT_TRUE(total["first_extinct_tick"].is_null());
  for (const char* p : {"total", "herbivore", "carnivore", "omnivore", "abnormal"}) {
    EXPECT_EQ(j["populations"][p].size(), 7u) << p;
  }

  // No tick ran: nothing was counted.
  PopulationRecord none;
  StartRecord(none, 0, {10, 4, 3, 2, 1});
  input.record = &none;
  input.ticksRun = 0;
  // Zero ticks in zero seconds must give a rate of 0.0, not the undefined 0 / 0.
  input.wallSeconds = 0;
  const auto empty = nlohmann::json::parse(RunSummaryJson(input));
  EXPECT_TRUE(empty["populations"]["total"]["final"].is_null());
  EXPECT_EQ(empty["ticks_per_second"], 0.0);
}

}  // namespace

namespace {

// The world's tick count is 32 bits and wraps; the run's record counts on.
TEST(ExperimentRecord, ARunPastTheWorldsCounterChartsTheTicksItRan) {
  OwnWorld own;
  World& world = *own.store;
  ResetWorld(world);
  // The experiment is global state, so it is reset here and again at the end to keep this run out
  // of other tests.
  ResetExperiment();
  // Set before the run starts, because the first plotted tick is the counter's value at that
  // moment. The five ticks then read 0xFFFFFFFF, 0, 1, 2 and 3.
  world.TickCount = 0xFFFFFFFEu;
  StartExperimentRun(world);
  for (int t = 0; t < 5; ++t) {
    ++world.TickCount;  // wraps to 0 after the second tick
    RecordExperimentTick(world);
  }
  EndExperimentRun(world);
  const std::vector<int64_t> ticks = PlotTicks(Experiment.record.plot);
  EXPECT_EQ(ticks.front(), 0xFFFFFFFEll);
  // The world's counter now reads 3, while the record has gone on to 4294967299.
  EXPECT_EQ(ticks.back(), 0xFFFFFFFEll + 5);
  EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
  EXPECT_EQ(ExperimentLastTick(), 0xFFFFFFFEll + 5);
  ResetExperiment();
}

}  // namespace
