// larvium-sweep slurm OUT [--partition P] [--time T] [--jobs M] [--submit]
// Writes OUT/sweep.sbatch for the unfinished runs; --submit hands it to
// sbatch --wait and reports when the array has ended.
#include <iostream>

#include "child_process.h"
#include "slurm_script.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verb_line.h"
#include "verbs.h"

namespace {

struct SlurmRequest {
  std::string out;
  SlurmOptions options;
  bool submit = false;
};

const VerbText kSlurmText = {
    "slurm", "usage: larvium-sweep slurm OUT [options]",
    "Writes OUT/sweep.sbatch, a Slurm job array of the unfinished runs; --submit hands\n"
    "it to sbatch and waits for it."};

void DefineSlurm(VerbLine& line, SlurmRequest& r) {
  CLI::App& app = line.app();
  line.AddFolder(&r.out);
  AddValueOption(app, "--partition", "P", "the partition (default: the cluster's)",
                 [&r](const std::string& v) {
                   r.options.partition = v;
                   return IsPartitionName(v) ? std::string() : "bad --partition '" + v + "'";
                 });
  AddValueOption(app, "--time", "T", "each task's time limit: minutes, H:M:S or D-H:M:S",
                 [&r](const std::string& v) {
                   r.options.time = v;
                   return IsTimeLimit(v) ? std::string()
                                         : "bad --time '" + v + "' (minutes, H:M:S or D-H:M:S)";
                 });
  AddValueOption(app, "--jobs", "M", "tasks at once (default: all)", [&r](const std::string& v) {
    uint64_t n = 0;
    if (!ParseCount(v, &n) || n == 0 || n > kMaxSweepRuns) {
      return "bad --jobs '" + v + "' (a whole number from 1)";
    }
    r.options.maxRunning = n;
    return std::string();
  });
  AddFlag(app, "--submit", "submit the array with sbatch and wait until it has ended", [&r] {
    r.submit = true;
    return std::string();
  });
}

}  // namespace

std::string SlurmHelp() {
  SlurmRequest r;
  VerbLine line(kSlurmText);
  DefineSlurm(line, r);
  return line.Help();
}

int SlurmVerb(const Args& args) {
  SlurmRequest r;
  VerbLine line(kSlurmText);
  DefineSlurm(line, r);
  if (const int code = line.Parse(args); code >= 0) return code;
  const std::string& out = r.out;
  const SlurmOptions& options = r.options;
  const bool submit = r.submit;
  std::string error;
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
