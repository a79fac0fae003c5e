// Opening a planned folder for run, slurm and gather: the plan read, the
// folder taken as it is now (a plan moved to another place still works), and
// jobs.txt brought in line with it.
#pragma once

#include <string>
#include <vector>

#include "plan.h"
#include "run_state.h"

bool OpenSweep(const std::string& out, SweepPlan* plan, std::string* error);

// Makes the folders of the runs that have not finished, in case one was
// removed since the plan was made.
bool MakeRunFolders(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                    std::string* error);

// Holds OUT/.lock while it lives, so that two runs of one plan never start the
// same run twice; Take is false when another larvium-sweep, or the engine and
// jobs of one, holds it.
class SweepLock {
 public:
  SweepLock() = default;
  ~SweepLock();
  SweepLock(const SweepLock&) = delete;
  SweepLock& operator=(const SweepLock&) = delete;
  bool Take(const SweepPlan& plan, std::string* error);
  // The lock's descriptor: an engine started with it kept open holds the
  // lock, with all its jobs, until the last of them ends.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct RunCounts {
  size_t finished = 0, failed = 0, missing = 0;
};
RunCounts CountOutcomes(const std::vector<RunOutcome>& outcomes);
// "4 of 6 runs finished, 1 failed, 1 missing"
std::string CountsLine(const RunCounts& counts);
// One line for each run that failed or is missing, with why (and its log,
// when larvium got as far as writing one).
std::string UnfinishedLines(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes);
