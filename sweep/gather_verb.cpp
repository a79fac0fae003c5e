// larvium-sweep gather OUT
// Reads every finished run and writes OUT/summary.csv, OUT/populations.png,
// OUT/unfinished.csv, OUT/timeseries.csv and OUT/replicates.csv (and, when
// the plan asked for gene statistics, OUT/genes.csv and OUT/genes.png), and
// lists the runs that failed or are missing (exit code 1 when there are any).
#include <iostream>

#include "gather_chart.h"
#include "gather_series.h"
#include "gather_tables.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verb_line.h"
#include "verbs.h"

namespace {

const VerbText kGatherText = {
    "gather", "usage: larvium-sweep gather OUT",
    "Writes OUT/summary.csv, OUT/unfinished.csv and OUT/populations.png from the\n"
    "finished runs and lists the runs that failed or are missing."};

}  // namespace

std::string GatherHelp() {
  std::string out;
  VerbLine line(kGatherText);
  line.AddFolder(&out);
  return line.Help();
}

int GatherVerb(const Args& args) {
  std::string out;
  VerbLine line(kGatherText);
  line.AddFolder(&out);
  if (const int code = line.Parse(args); code >= 0) return code;
  if (out.empty()) {
    SweepError("gather needs OUT, a planned folder");
    return 2;
  }
  SweepPlan plan;
  std::string error;
  if (!OpenSweep(out, &plan, &error)) {
    SweepError(error);
    return 2;
  }
  std::vector<RunOutcome> outcomes = InspectRuns(plan);
  if (!WriteOutputFile(plan.out + "/summary.csv", SummaryCsv(plan, outcomes), &error) ||
      !WriteOutputFile(plan.out + "/unfinished.csv", UnfinishedCsv(plan, outcomes), &error) ||
      !WritePopulationSheet(plan, outcomes, plan.out + "/populations.png", &error) ||
      !WriteOutputFile(plan.out + "/timeseries.csv", LongTable(plan, outcomes, "stats.csv"),
                       &error) ||
      !WriteOutputFile(plan.out + "/replicates.csv", ReplicatesCsv(plan, outcomes), &error)) {
    SweepError(error);
    return 1;
  }
  std::string wrote =
      "summary.csv, unfinished.csv, populations.png, timeseries.csv and "
      "replicates.csv";
  if (plan.genes) {
    if (!WriteOutputFile(plan.out + "/genes.csv", LongTable(plan, outcomes, "genes.csv"), &error) ||
        !WriteGeneSheet(plan, outcomes, plan.out + "/genes.png", &error)) {
      SweepError(error);
      return 1;
    }
    wrote =
        "summary.csv, unfinished.csv, populations.png, timeseries.csv, replicates.csv, "
        "genes.csv and genes.png";
  }
  std::cout << UnfinishedLines(plan, outcomes);
  const RunCounts counts = CountOutcomes(outcomes);
  std::cout << CountsLine(counts) << "; wrote " << wrote << " in " << plan.out << "\n";
  // A script that gathers must notice a sweep that is not whole.
  if (counts.failed + counts.missing > 0) {
    SweepError("gather: " + std::to_string(counts.failed) + " failed and " +
               std::to_string(counts.missing) + " missing of " + std::to_string(plan.runs.size()) +
               " runs");
    return 1;
  }
  return 0;
}
