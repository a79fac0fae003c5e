// The tables gather writes: summary.csv, one line per finished run with its
// seed, its settings and its summary's figures; unfinished.csv, one line per
// failed or missing run with its exit code and why.
#pragma once

#include <string>
#include <vector>

#include "plan.h"
#include "run_state.h"

std::string SummaryCsv(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes);
std::string UnfinishedCsv(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes);
