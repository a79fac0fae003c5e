// What larvium-sweep asks of Slurm itself: the cluster's largest array index,
// and the job array a sweep has submitted, recorded in OUT/slurm/job-id so
// that no second array (and no run here) starts its runs again while that one
// is queued or running, even when the larvium-sweep that submitted it is gone.
#pragma once

#include <cstddef>
#include <string>

#include "plan.h"

// Slurm's own default, for a cluster whose configuration cannot be read.
constexpr size_t kDefaultMaxArraySize = 1001;

// MaxArraySize as scontrol show config reports it, else the default: array
// indices run from 0 to one less than it.
size_t ClusterMaxArraySize();

bool RecordArray(const SweepPlan& plan, const std::string& jobId, std::string* error);

// The recorded array's id while Slurm still has it queued or running; empty
// when none is recorded, it has ended, or Slurm cannot be asked.
std::string ActiveArray(const SweepPlan& plan);

// scancel; false when it could not be started or failed.
bool CancelArray(const std::string& jobId);
