// larvium-sweep run OUT [--jobs N] [--sshloginfile FILE]
// Runs every unfinished run through GNU parallel, here or on the machines of
// an sshlogin file (parallel's own ssh transport; the runs' folders must be
// on a folder that every machine sees at the same path).
#include <unistd.h>

#include <iostream>

#include "child_process.h"
#include "sweep_files.h"
#include "sweep_folder.h"
#include "verbs.h"

int RunVerb(const Args& args) {
  std::string out, jobs, loginFile, error;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--jobs" && hasValue) {
      uint64_t n = 0;
      if (!ParseCount(args[++i], &n) || n == 0 || n > 100000) {
        SweepError("bad --jobs '" + args[i] + "' (a whole number from 1)");
        return 2;
      }
      jobs = std::to_string(n);
    } else if (a == "--sshloginfile" && hasValue) {
      loginFile = AbsolutePath(args[++i]);
      if (!IsFile(loginFile)) {
        SweepError("no sshlogin file " + args[i]);
        return 2;
      }
    } else if (a.rfind("--", 0) == 0 || !out.empty()) {
      SweepError("run: unknown or incomplete argument '" + a + "'");
      return 2;
    } else {
      out = a;
    }
  }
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
  std::vector<std::string> argv = {"parallel", "--joblog",   JoblogPath(plan),
                                   "--resume", "--arg-file", plan.out + "/jobs.txt"};
  // Without --jobs parallel runs one job per core of each machine.
  if (!jobs.empty()) argv.insert(argv.end(), {"-j", jobs});
  if (!loginFile.empty()) argv.insert(argv.end(), {"--sshloginfile", loginFile});
  if (isatty(STDERR_FILENO)) argv.push_back("--bar");
  if (RunAndWait(argv, "", &error) < 0) {
    SweepError(error + " (install GNU parallel: apt-get install parallel)");
    return 1;
  }
  counts = CountOutcomes(InspectRuns(plan));
  std::cout << CountsLine(counts) << "\n";
  return counts.finished == plan.runs.size() ? 0 : 1;
}
