// What became of each run of a plan, read from its folder: finished (a
// complete summary of the planned run), failed (an exit code or signal other
// than 0) or missing (never run, or stopped before it ended).
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan.h"

enum class RunStatus { kFinished, kFailed, kMissing };

struct RunOutcome {
  RunStatus status = RunStatus::kMissing;
  int exitCode = 0;        // for a failed run: its exit code, or 128 + the signal
  std::string why;         // for a failed or missing run: one short phrase (for a run
                           // that failed by itself, the last line of its larvium.log)
  nlohmann::json summary;  // for a finished run
};

// One line of GNU parallel's joblog.
struct JoblogEntry {
  long seq = 0;
  std::string host;
  int exitval = 0;
  int signal = 0;
  std::string line;  // the whole line as parallel wrote it
  // What the job wrote on standard error as GNU parallel saw it (for a job on
  // another machine, ssh's own message when it could not get there).
  std::string engineMessage;
};

// The last entry of each job number; lines that are not whole entries (a
// power cut during a write) are left out.
std::map<long, JoblogEntry> ReadJoblog(const std::string& path);

// The standard error of each job by job number, from the CSV file that
// parallel --results writes; jobs that wrote none are left out.
std::map<long, std::string> ReadEngineMessages(const std::string& path);

// A summary counts only when it is larvium's, of this run's seed and
// settings, and ran the planned ticks (or ended early because every bug died).
bool SummaryMatchesRun(const nlohmann::json& summary, const SweepPlan& plan, const SweepRun& run,
                       std::string* why);

// Reads the run's folder; job is the run's joblog entry, if any.
RunOutcome InspectRun(const SweepPlan& plan, const SweepRun& run, const JoblogEntry* job);

std::vector<RunOutcome> InspectRuns(const SweepPlan& plan);

// Makes the joblog say exactly which runs are finished, so that
// parallel --resume runs every other one again: an unfinished run's entries go
// (a job that parallel saw end well may still have been stopped part way),
// and a finished run that the joblog does not know (run by Slurm or by hand)
// gets an entry.  Written atomically.
bool SyncJoblog(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes, std::string* error);

std::string JoblogPath(const SweepPlan& plan);
// parallel --results: OUT/engine.csv.
std::string EngineResultsPath(const SweepPlan& plan);
