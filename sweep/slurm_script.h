// The Slurm job array of a plan: the unfinished runs in groups of
// runsPerTask, task t running the t-th group one after another (each run the
// line of jobs.txt of its number), so that a sweep of any size fits under the
// cluster's largest array index.
#pragma once

#include <string>
#include <vector>

#include "plan.h"

struct SlurmOptions {
  std::string partition;                   // empty: the cluster's default
  std::string time;                        // empty: the partition's default; a task's whole time
  std::string account;                     // empty: the user's default
  std::string qos;                         // empty: the default
  std::string mem;                         // a task's memory, such as 2G; empty: the default
  std::vector<std::string> sbatchOptions;  // further #SBATCH lines, as given
  size_t maxRunning = 0;                   // tasks at once; 0: all
  size_t runsPerTask = 1;
};

// "1-3,7,9-10" from ascending numbers.
std::string IndexRanges(const std::vector<size_t>& indices);

// Partition names and time limits go into #SBATCH lines, which sbatch reads
// itself: only the characters those take are allowed.
bool IsPartitionName(const std::string& text);  // also an account or a QOS
bool IsTimeLimit(const std::string& text);
bool IsMemorySize(const std::string& text);  // 2048, 500M, 2G, ...
// A further #SBATCH line: one option, on one line, and none that the script
// sets itself; an empty result, or why not.
std::string CheckSbatchOption(const std::string& text);

// The array's tasks for a number of unfinished runs.
size_t TaskCount(size_t runs, size_t runsPerTask);

// The sbatch script for the given 1-based run numbers (ascending, not empty).
std::string SlurmScript(const SweepPlan& plan, const std::vector<size_t>& indices,
                        const SlurmOptions& options);
