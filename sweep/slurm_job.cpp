/*
 * Talks to Slurm through its command line tools and keeps one job id for each sweep in
 * slurm/job-id under the plan's folder. RecordArray writes that id, and ActiveArray reads it back
 * and asks squeue whether the array still has tasks to start or finish.
 */
#include "slurm_job.h"

#include <sstream>

#include "child_process.h"
#include "sweep_files.h"

namespace {

std::string JobIdPath(const SweepPlan& plan) {
  return plan.out + "/slurm/job-id";
}

bool IsJobId(const std::string& text) {
  uint64_t ignored = 0;
  return ParseCount(text, &ignored);
}

}  // namespace

size_t ClusterMaxArraySize() {
  size_t limit = 0;
  std::string error;
  ChildOptions child;
  child.quiet = true;  // no Slurm here: the default limit
  child.onLine = [&limit](const std::string& line) {
    std::istringstream words(line);
    std::string name, equals;
    uint64_t value = 0;
    // Matches a line such as "MaxArraySize = 1001", split at spaces; a value of 0 or 1 is ignored
    // and leaves the default.
    if (words >> name >> equals && name == "MaxArraySize" && equals == "=") {
      std::string number;
      words >> number;
      if (ParseCount(number, &value) && value > 1) limit = value;
    }
  };
  RunAndWait({"scontrol", "show", "config"}, child, &error);
  return limit > 0 ? limit : kDefaultMaxArraySize;
}

bool RecordArray(const SweepPlan& plan, const std::string& jobId, std::string* error) {
  return WriteOutputFile(JobIdPath(plan), jobId + "\n", error);
}

std::string ActiveArray(const SweepPlan& plan) {
  std::string text;
  if (!ReadWholeFile(JobIdPath(plan), &text)) return "";
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Only a plain number is passed on to squeue; other content counts as no array.
  if (!IsJobId(text)) return "";
  bool listed = false;
  std::string error;
  ChildOptions child;
  child.quiet = true;  // an array that has gone is "Invalid job id"
  // With the header turned off, one line that is not empty means a listed task.
  child.onLine = [&listed](const std::string& line) { listed = listed || !line.empty(); };
  // Only the states in which a task may still start or still runs.
  if (RunAndWait(
          {"squeue", "--noheader", "--jobs", text, "--states", "PD,CF,R,S,CG", "--format", "%i"},
          child, &error) != 0) {
    return "";
  }
  return listed ? text : "";
}

bool CancelArray(const std::string& jobId) {
  std::string error;
  return RunAndWait({"scancel", jobId}, ChildOptions(), &error) == 0;
}
