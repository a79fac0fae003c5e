// populations.png: for each combination of settings, the mean population of
// each diet over time across its finished seeds, with the spread between the
// least and the greatest seed shaded; one small chart per combination on one
// sheet.
#pragma once

#include <string>
#include <vector>

#include "plan.h"
#include "run_state.h"

// One diet's curve over a common grid of ticks, across a combination's seeds.
struct SpreadCurve {
  std::vector<double> sum, least, greatest;
  std::vector<int> count;
};

// The ticks every run's statistics are read at (at most about 600 points
// over the plan's ticks, so a sheet of long runs stays small).
std::vector<double> SampleTicks(uint64_t ticks);

// Adds one run's stats.csv (header, then tick and the five counts) to the
// four diet curves (herbivores, carnivores, omnivores, abnormal): each sample
// takes the last line at or before its tick, and a run that ended early (its
// world died out) keeps its last counts.  False when the file is not a
// statistics file.
bool AddRunStatistics(const std::string& csv, const std::vector<double>& ticks,
                      SpreadCurve curves[4]);

bool WritePopulationSheet(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                          const std::string& path, std::string* error);
