// larvium-sweep gather OUT
// Reads every finished run and writes OUT/summary.csv, OUT/populations.png
// and OUT/unfinished.csv, and lists the runs that failed or are missing.
#include <iostream>

#include "gather_chart.h"
#include "gather_tables.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verbs.h"

int GatherVerb(const Args& args) {
  if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
    SweepError("gather needs OUT, a planned folder, and nothing else");
    return 2;
  }
  SweepPlan plan;
  std::string error;
  if (!OpenSweep(args[0], &plan, &error)) {
    SweepError(error);
    return 2;
  }
  std::vector<RunOutcome> outcomes = InspectRuns(plan);
  if (!WriteOutputFile(plan.out + "/summary.csv", SummaryCsv(plan, outcomes), &error) ||
      !WriteOutputFile(plan.out + "/unfinished.csv", UnfinishedCsv(plan, outcomes), &error) ||
      !WritePopulationSheet(plan, outcomes, plan.out + "/populations.png", &error)) {
    SweepError(error);
    return 1;
  }
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    const RunOutcome& o = outcomes[i];
    if (o.status == RunStatus::kFailed) {
      std::cout << "failed  " << plan.runs[i].id << ": exit code " << o.exitCode
                << (o.why.empty() ? "" : ": " + o.why) << " (runs/" << plan.runs[i].id
                << "/larvium.log)\n";
    } else if (o.status == RunStatus::kMissing) {
      std::cout << "missing " << plan.runs[i].id << ": " << o.why << "\n";
    }
  }
  std::cout << CountsLine(CountOutcomes(outcomes)) << "; wrote summary.csv, unfinished.csv and "
            << "populations.png in " << plan.out << "\n";
  return 0;
}
