/*
 * Readies a planned folder for a verb and sums up how its runs stand. OpenSweep has to come first,
 * since it sets plan.out, on which the lock's path is built. The functions that take outcomes
 * expect entry i to belong to plan.runs[i].
 */
#include "sweep_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell_quote.h"
#include "sweep_files.h"

bool OpenSweep(const std::string& out, SweepPlan* plan, std::string* error) {
  if (!LoadPlan(out, plan, error)) return false;
  plan->out = AbsolutePath(out);
  // Runs are found by their line number in jobs.txt, so a line break in the path would shift every
  // run after it.
  if (!FitsOnOneLine(plan->out)) {
    *error = "a folder path with a line break or control character cannot be used";
    return false;
  }
  std::string jobs = JobsText(*plan), existing;
  // An unchanged jobs.txt is left alone, as tasks of an array may be reading it.
  if (ReadWholeFile(plan->out + "/jobs.txt", &existing) && existing == jobs) return true;
  return WriteOutputFile(plan->out + "/jobs.txt", jobs, error);
}

bool MakeRunFolders(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                    std::string* error) {
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    if (outcomes[i].status != RunStatus::kFinished &&
        !MakeFolders(RunFolder(plan, plan.runs[i]), error)) {
      return false;
    }
  }
  return true;
}

// The flock belongs to the open file, not to this object: if a child still holds the descriptor,
// closing it here does not free the lock.
SweepLock::~SweepLock() {
  if (fd_ >= 0) close(fd_);
}

bool SweepLock::Take(const SweepPlan& plan, std::string* error) {
  std::string path = plan.out + "/.lock";
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting. The .lock file itself means
  // nothing; one left behind without a holder blocks nobody.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    *error = plan.out + " is in use by another larvium-sweep or the jobs it started";
    return false;
  }
  return true;
}

RunCounts CountOutcomes(const std::vector<RunOutcome>& outcomes) {
  RunCounts c;
  for (const RunOutcome& o : outcomes) {
    if (o.status == RunStatus::kFinished) ++c.finished;
    if (o.status == RunStatus::kFailed) ++c.failed;
    if (o.status == RunStatus::kMissing) ++c.missing;
  }
  return c;
}

std::string CountsLine(const RunCounts& c) {
  return std::to_string(c.finished) + " of " + std::to_string(c.finished + c.failed + c.missing) +
         " runs finished, " + std::to_string(c.failed) + " failed, " + std::to_string(c.missing) +
         " missing";
}

std::string UnfinishedLines(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes) {
  std::string text;
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    const RunOutcome& o = outcomes[i];
    const std::string& id = plan.runs[i].id;
    // Finished runs add no line, so a complete sweep gives an empty text.
    if (o.status == RunStatus::kFailed) {
      text += "failed  " + id + ": exit code " + std::to_string(o.exitCode) +
              (o.why.empty() ? "" : ": " + o.why);
      if (IsFile(RunFolder(plan, plan.runs[i]) + "/larvium.log")) {
        text += " (runs/" + id + "/larvium.log)";
      }
      text += "\n";
    } else if (o.status == RunStatus::kMissing) {
      text += "missing " + id + ": " + o.why + "\n";
    }
  }
  return text;
}
