// The --lineage file: one line per bug that lived in the run, in the ALife
// data standard's phylogeny form (id, ancestor_list, origin_time,
// destruction_time) followed by Larvium's own columns.  A line is written
// when its bug dies, and for the living when the run ends, so the file
// streams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/world.h"

std::string LineageCsvHeader();

// The line of slot n's bug (its records and lineage entry as they are):
// dead at `destruction` of `cause`, or alive at the end when no destruction
// tick is given.
std::string LineageCsvLine(const World& world, int n, std::optional<uint32_t> destruction,
                           DeathCause cause);

// "wounds", "starvation", "old-age", "evicted".
const char* DeathCauseName(DeathCause cause);
