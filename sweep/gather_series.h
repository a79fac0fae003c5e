// gather's tables of every run's time series, in long form for pandas or R:
// timeseries.csv (run id, seed, every effective setting, then each line of
// the run's stats.csv), genes.csv (the same before each line of its
// genes.csv) and replicates.csv (per combination, sample tick and diet: how
// many seeds had the tick, and their mean, standard deviation, least and
// greatest count); and genes.png, the gene chart of each combination with each
// diet's mean across its seeds.
#pragma once

#include <string>
#include <vector>

#include "plan.h"
#include "run_state.h"

// Every effective setting of the finished runs, by name (from their
// summaries), and the columns they make.
std::vector<std::string> EffectiveSettingNames(const std::vector<RunOutcome>& outcomes);

// The long table of a CSV file each finished run wrote in its folder (for
// "stats.csv" and "genes.csv").  A run whose file is missing is left out.
std::string LongTable(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                      const std::string& file);

std::string ReplicatesCsv(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes);

bool WriteGeneSheet(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                    const std::string& path, std::string* error);
