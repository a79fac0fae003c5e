// larvium-sweep slurm OUT [--partition P] [--time T] [--jobs M] [--submit]
// Writes OUT/sweep.sbatch for the unfinished runs; --submit hands it to
// sbatch --wait and reports when the array has ended.
#include <iostream>

#include "child_process.h"
#include "slurm_script.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verbs.h"

int SlurmVerb(const Args& args) {
  std::string out, error;
  SlurmOptions options;
  bool submit = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--partition" && hasValue) {
      options.partition = args[++i];
      if (!IsPartitionName(options.partition)) {
        SweepError("bad --partition '" + options.partition + "'");
        return 2;
      }
    } else if (a == "--time" && hasValue) {
      options.time = args[++i];
      if (!IsTimeLimit(options.time)) {
        SweepError("bad --time '" + options.time + "' (minutes, H:M:S or D-H:M:S)");
        return 2;
      }
    } else if (a == "--jobs" && hasValue) {
      uint64_t n = 0;
      if (!ParseCount(args[++i], &n) || n == 0 || n > kMaxSweepRuns) {
        SweepError("bad --jobs '" + args[i] + "' (a whole number from 1)");
        return 2;
      }
      options.maxRunning = n;
    } else if (a == "--submit") {
      submit = true;
    } else if (a.rfind("--", 0) == 0 || !out.empty()) {
      SweepError("slurm: unknown or incomplete argument '" + a + "'");
      return 2;
    } else {
      out = a;
    }
  }
  if (out.empty()) {
    SweepError("slurm needs OUT, a planned folder");
    return 2;
  }
  SweepPlan plan;
  SweepLock lock;  // no run here while the array runs, nor two arrays at once
  if (!OpenSweep(out, &plan, &error) || (submit && !lock.Take(plan, &error))) {
    SweepError(error);
    return 2;
  }
  if (plan.out.find('"') != std::string::npos) {
    SweepError("a folder path with a double quote cannot be given to sbatch");
    return 2;
  }
  std::vector<RunOutcome> outcomes = InspectRuns(plan);
  std::vector<size_t> indices;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].status != RunStatus::kFinished) indices.push_back(i + 1);
  }
  if (indices.empty()) {
    std::cout << "all " << plan.runs.size() << " runs already finished\n";
    return 0;
  }
  std::string script = plan.out + "/sweep.sbatch";
  if (!MakeFolders(plan.out + "/slurm", &error) || !MakeRunFolders(plan, outcomes, &error) ||
      !WriteOutputFile(script, SlurmScript(plan, indices, options), &error)) {
    SweepError(error);
    return 1;
  }
  std::cout << "wrote " << script << " for " << indices.size() << " of " << plan.runs.size()
            << " runs\n";
  if (!submit) return 0;
  std::cout << std::flush;
  int code = RunAndWait({"sbatch", "--wait", script}, plan.out, &error);
  if (code < 0) {
    SweepError(error + " (is this a Slurm cluster's login node?)");
    return 1;
  }
  RunCounts counts = CountOutcomes(InspectRuns(plan));
  std::cout << CountsLine(counts) << "\n";
  return counts.finished == plan.runs.size() ? 0 : 1;
}
