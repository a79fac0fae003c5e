// Helpers shared by the screens' own files (not part of their interface).
#pragma once

#include "program/shell_state.h"
#include "sim/world.h"

// A cell's chain is walked for at most this many members, so a damaged chain
// (a loop, a stray link) costs a bounded walk instead of hanging a frame.
constexpr int kChainWalkLimit = 200;

// A chain link that names a bug slot; 0 ends a chain, and anything outside
// 1..4000 is treated as its end so no table is read out of bounds.
inline bool ChainMemberValid(int n) {
  return n >= 1 && n <= kMaxBugs;
}

// The tracked bug's slot when it is a living bug, else 0.
inline int LiveTrackedBug(int tracked) {
  World& world = ProgramWorld();
  return BugLive(world, tracked) ? tracked : 0;
}
