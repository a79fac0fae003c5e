// The Slurm job array of a plan: task k runs line k of jobs.txt, and only the
// unfinished runs' tasks are asked for.
#pragma once

#include <string>
#include <vector>

#include "plan.h"

struct SlurmOptions {
  std::string partition;  // empty: the cluster's default
  std::string time;       // empty: the partition's default
  size_t maxRunning = 0;  // tasks at once; 0: all
};

// "1-3,7,9-10" from ascending numbers.
std::string IndexRanges(const std::vector<size_t>& indices);

// Partition names and time limits go into #SBATCH lines, which sbatch reads
// itself: only the characters those take are allowed.
bool IsPartitionName(const std::string& text);
bool IsTimeLimit(const std::string& text);

// The sbatch script for the given 1-based run numbers (not empty).
std::string SlurmScript(const SweepPlan& plan, const std::vector<size_t>& indices,
                        const SlurmOptions& options);
