// larvium-sweep slurm OUT [options]
// Writes OUT/sweep.sbatch for the unfinished runs; --submit hands it to
// sbatch --wait and reports when the array has ended, and cancels the array
// when it is stopped (Ctrl+C) before then.
#include <iostream>

#include "child_process.h"
#include "slurm_job.h"
#include "slurm_script.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verb_line.h"
#include "verbs.h"

namespace {

// What the command line fills in. The group size is kept apart from options.runsPerTask so that 0
// can mean "not given"; SlurmVerb sets the final value once it knows how many runs are unfinished.
struct SlurmRequest {
  std::string out;
  SlurmOptions options;
  size_t runsPerTask = 0;  // 0: what the cluster's limit needs
  bool submit = false;
};

const VerbText kSlurmText = {
    "slurm", "usage: larvium-sweep slurm OUT [options]",
    "Writes OUT/sweep.sbatch, a Slurm job array of the unfinished runs; --submit hands\n"
    "it to sbatch and waits for it."};

// Ties each option to a callback that stores its value in r and returns an empty string, or the
// message that refuses it. The callbacks hold r by reference, so r must outlive the parsing.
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
    // 0 is refused here although the field's own 0 means "all": leaving the option out is the way
    // to ask for that.
    if (!ParseCount(v, &n) || n == 0 || n > kMaxSweepRuns) {
      return "bad --jobs '" + v + "' (a whole number from 1)";
    }
    r.options.maxRunning = n;
    return std::string();
  });
  AddValueOption(app, "--account", "A", "the account the tasks are charged to",
                 [&r](const std::string& v) {
                   r.options.account = v;
                   return IsPartitionName(v) ? std::string() : "bad --account '" + v + "'";
                 });
  AddValueOption(app, "--qos", "Q", "the quality of service", [&r](const std::string& v) {
    r.options.qos = v;
    return IsPartitionName(v) ? std::string() : "bad --qos '" + v + "'";
  });
  AddValueOption(
      app, "--mem", "SIZE", "each task's memory, such as 500M or 2G", [&r](const std::string& v) {
        r.options.mem = v;
        return IsMemorySize(v) ? std::string() : "bad --mem '" + v + "' (such as 2048, 500M or 2G)";
      });
  AddValueOption(app, "--sbatch-option", "OPTION",
                 "one more #SBATCH line, such as --constraint=avx2 (repeatable)",
                 [&r](const std::string& v) {
                   // Appended rather than assigned, so each repeat adds another #SBATCH line, in
                   // the order given.
                   r.options.sbatchOptions.push_back(v);
                   return CheckSbatchOption(v);
                 });
  AddValueOption(app, "--runs-per-task", "K",
                 "runs in each task, one after another (default 1, more if MaxArraySize needs)",
                 [&r](const std::string& v) {
                   uint64_t n = 0;
                   // 0 cannot be let in: it would read as "not given" later on.
                   if (!ParseCount(v, &n) || n == 0 || n > kMaxSweepRuns) {
                     return "bad --runs-per-task '" + v + "' (a whole number from 1)";
                   }
                   r.runsPerTask = n;
                   return std::string();
                 });
  AddFlag(app, "--submit", "submit the array with sbatch and wait until it has ended", [&r] {
    r.submit = true;
    return std::string();
  });
}

}  // namespace

// Defines the options on a request that is then dropped, so the help lists the same options that
// SlurmVerb parses.
std::string SlurmHelp() {
  SlurmRequest r;
  VerbLine line(kSlurmText);
  DefineSlurm(line, r);
  return line.Help();
}

// Settles the folder, the lock, any earlier array and the group size before it writes the script,
// and submits only after that. The final exit code of a submitted sweep comes from the state of
// the runs, not from sbatch.
int SlurmVerb(const Args& args) {
  SlurmRequest r;
  VerbLine line(kSlurmText);
  DefineSlurm(line, r);
  if (const int code = line.Parse(args); code >= 0) return code;
  const std::string& out = r.out;
  SlurmOptions& options = r.options;
  const bool submit = r.submit;
  std::string error;
  if (out.empty()) {
    SweepError("slurm needs OUT, a planned folder");
    return 2;
  }
  SweepPlan plan;
  SweepLock lock;  // no run here while the array runs, nor two arrays at once
  // OpenSweep goes first because it fills plan.out, where the lock file lies. Only --submit takes
  // the lock; writing the script alone does not need it.
  if (!OpenSweep(out, &plan, &error) || (submit && !lock.Take(plan, &error))) {
    SweepError(error);
    return 2;
  }
  // SlurmScript puts this path between double quotes in its --chdir line, where either character
  // would change how the value is read.
  if (plan.out.find_first_of("\"\\") != std::string::npos) {
    SweepError("a folder path with a double quote or a backslash cannot be given to sbatch");
    return 2;
  }
  // Asked after the lock is taken: with --submit, no other larvium-sweep that takes the lock can
  // submit an array between this check and sbatch.
  if (const std::string queued = ActiveArray(plan); !queued.empty()) {
    SweepError("job array " + queued + " of this sweep is still queued or running (scancel " +
               queued + " ends it)");
    return 2;
  }
  std::vector<RunOutcome> outcomes = InspectRuns(plan);
  std::vector<size_t> indices;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    // Run numbers are 1-based because the script uses them as line numbers of jobs.txt. Failed
    // runs count as unfinished too, so they are started again.
    if (outcomes[i].status != RunStatus::kFinished) indices.push_back(i + 1);
  }
  if (indices.empty()) {
    std::cout << "all " << plan.runs.size() << " runs already finished\n";
    return 0;
  }
  // Array indices run from 0 to MaxArraySize - 1; the tasks are 1 to their count.
  const size_t maxTasks = ClusterMaxArraySize() - 1;
  // Passing the task limit as the group size yields the smallest group that fits. With
  // MaxArraySize 1001 and 2500 runs, maxTasks is 1000, the group size 3 and the array has 834
  // tasks. A user's own value of 2 would make 1250 tasks and is refused below.
  options.runsPerTask = r.runsPerTask != 0 ? r.runsPerTask : TaskCount(indices.size(), maxTasks);
  if (TaskCount(indices.size(), options.runsPerTask) > maxTasks) {
    SweepError("--runs-per-task " + std::to_string(options.runsPerTask) + " makes " +
               std::to_string(TaskCount(indices.size(), options.runsPerTask)) +
               " tasks, more than this cluster's MaxArraySize allows (use --runs-per-task " +
               std::to_string(TaskCount(indices.size(), maxTasks)) + " or more)");
    return 2;
  }
  std::string script = plan.out + "/sweep.sbatch";
  // The slurm folder has to exist before any task starts, since the script's --output names files
  // in it.
  if (!MakeFolders(plan.out + "/slurm", &error) || !MakeRunFolders(plan, outcomes, &error) ||
      !WriteOutputFile(script, SlurmScript(plan, indices, options), &error)) {
    SweepError(error);
    return 1;
  }
  const size_t tasks = TaskCount(indices.size(), options.runsPerTask);
  std::cout << "wrote " << script << " for " << indices.size() << " of " << plan.runs.size()
            << " runs (" << tasks << (tasks == 1 ? " task" : " tasks") << " of up to "
            << options.runsPerTask << (options.runsPerTask == 1 ? " run" : " runs") << ")\n";
  if (!submit) return 0;
  // The wait for the array can be long, so the line above must not stay in a buffer.
  std::cout << std::flush;

  // The array's id is recorded as soon as sbatch reports it; a stop signal
  // cancels the array, whether it comes before that or after.
  std::string jobId;
  // recorded starts as true so that an sbatch that reports no id does not lead to a recording
  // error below.
  bool cancel = false, recorded = true;
  // Does nothing while the id is unknown; the cancel flag then makes onLine call it again once the
  // id arrives.
  auto cancelNow = [&] {
    if (!jobId.empty() && CancelArray(jobId)) {
      std::cout << "asked Slurm to cancel job array " << jobId << "\n" << std::flush;
    }
  };
  ChildOptions child;
  child.folder = plan.out;
  // sbatch keeps the lock's descriptor open while it waits, so the folder stays locked even if
  // this process ends first.
  child.keepOpen = lock.fd();
  child.onLine = [&](const std::string& reported) {
    // Only the first line is taken as the id; later lines must not replace it.
    if (!jobId.empty()) return;
    jobId = reported.substr(0, reported.find(';'));  // "id;cluster" on a federation
    recorded = RecordArray(plan, jobId, &error);
    std::cout << "submitted job array " << jobId << "\n" << std::flush;
    if (cancel) cancelNow();
  };
  child.onStop = [&] {
    cancel = true;
    cancelNow();
  };
  int code = RunAndWait({"sbatch", "--parsable", "--wait", script}, child, &error);
  // A negative code means that sbatch could not be run to its end. Any other code falls through to
  // the count of finished runs.
  if (code < 0) {
    SweepError(error + " (is this a Slurm cluster's login node?)");
    return 1;
  }
  if (!recorded) SweepError(error);
  RunCounts counts = CountOutcomes(InspectRuns(plan));
  std::cout << CountsLine(counts) << "\n";
  return counts.finished == plan.runs.size() ? 0 : 1;
}
