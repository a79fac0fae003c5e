// larvium-sweep gather OUT
// Reads every finished run and writes OUT/summary.csv, OUT/populations.png
// and OUT/unfinished.csv, and lists the runs that failed or are missing.
#include <iostream>

#include "gather_chart.h"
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
