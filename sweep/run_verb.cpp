// larvium-sweep run OUT [--jobs N] [--sshloginfile FILE]
// Runs every unfinished run through GNU parallel, here or on the machines of
// an sshlogin file (parallel's own ssh transport; the runs' folders must be
// on a folder that every machine sees at the same path).
#include <unistd.h>

#include <iostream>

#include "child_process.h"
#include "slurm_job.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verb_line.h"
#include "verbs.h"

namespace {

struct RunRequest {
  std::string out, jobs, loginFile;
};

const VerbText kRunText = {
    "run", "usage: larvium-sweep run OUT [options]",
    "Runs every unfinished run of OUT through GNU parallel, here or on the machines of\n"
    "an sshlogin file (OUT must then be at the same path on every machine)."};

void DefineRun(VerbLine& line, RunRequest& r) {
  line.AddFolder(&r.out);
  AddValueOption(line.app(), "--jobs", "N", "runs at once on each machine (default: its cores)",
                 [&r](const std::string& v) {
                   uint64_t n = 0;
                   if (!ParseCount(v, &n) || n == 0 || n > 100000) {
                     return "bad --jobs '" + v + "' (a whole number from 1)";
                   }
                   r.jobs = std::to_string(n);
                   return std::string();
                 });
  AddValueOption(line.app(), "--sshloginfile", "FILE", "the machines, as GNU parallel reads them",
                 [&r](const std::string& v) {
                   r.loginFile = AbsolutePath(v);
                   return IsFile(r.loginFile) ? std::string() : "no sshlogin file " + v;
                 });
}

}  // namespace

std::string RunHelp() {
  RunRequest r;
  VerbLine line(kRunText);
  DefineRun(line, r);
  return line.Help();
}

int RunVerb(const Args& args) {
  RunRequest r;
  VerbLine line(kRunText);
  DefineRun(line, r);
  if (const int code = line.Parse(args); code >= 0) return code;
  const std::string &out = r.out, &jobs = r.jobs, &loginFile = r.loginFile;
  std::string error;
  if (out.empty()) {
    SweepError("run needs OUT, a planned folder");
    return 2;
  }
  SweepPlan plan;
  SweepLock lock;
  if (!OpenSweep(out, &plan, &error) || !lock.Take(plan, &error)) {
    SweepError(error);
    return 2;
  }
  if (const std::string queued = ActiveArray(plan); !queued.empty()) {
    SweepError("job array " + queued +
               " of this sweep is still queued or running on Slurm (scancel " + queued +
               " ends it)");
    return 2;
  }
  std::vector<RunOutcome> before = InspectRuns(plan);
  RunCounts counts = CountOutcomes(before);
  if (counts.finished == plan.runs.size()) {
    std::cout << "all " << plan.runs.size() << " runs already finished\n";
    return 0;
  }
  if (!MakeRunFolders(plan, before, &error) || !SyncJoblog(plan, before, &error)) {
    SweepError(error);
    return 1;
  }
  std::cout << "running " << plan.runs.size() - counts.finished << " of " << plan.runs.size()
            << " runs\n"
            << std::flush;
  // --results keeps what each job wrote on standard error (ssh's message when
  // a machine cannot be reached), which gather names as the reason.
  std::vector<std::string> argv = {"parallel",  "--joblog",   JoblogPath(plan),
                                   "--resume",  "--arg-file", plan.out + "/jobs.txt",
                                   "--results", "engine.csv"};
  // Without --jobs parallel runs one job per core of each machine.
  if (!jobs.empty()) argv.insert(argv.end(), {"-j", jobs});
  if (!loginFile.empty()) argv.insert(argv.end(), {"--sshloginfile", loginFile});
  if (isatty(STDERR_FILENO)) argv.push_back("--bar");
  ChildOptions child;
  child.folder = plan.out;     // where engine.csv goes, whatever the folder's name holds
  child.keepOpen = lock.fd();  // parallel and its jobs hold the lock even if this program is killed
  if (RunAndWait(argv, child, &error) < 0) {
    SweepError(error + " (install GNU parallel: apt-get install parallel)");
    return 1;
  }
  const std::vector<RunOutcome> after = InspectRuns(plan);
  counts = CountOutcomes(after);
  std::cout << UnfinishedLines(plan, after) << CountsLine(counts) << "\n";
  return counts.finished == plan.runs.size() ? 0 : 1;
}
