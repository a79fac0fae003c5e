/*
 * Keeps the simulation's state in four globals and puts them back to their starting values.
 * ResetSimState covers the world blocks, configuration, live counts and lineage; Census and
 * Display each have a reset of their own, so a full restart calls all three.
 */
#include <cstring>
#include <new>

#include "sim/census_state.h"
#include "sim/display_seam.h"
#include "sim/lineage.h"
#include "sim/world.h"

SimState Sim;
LiveCounts Live;
CensusState Census;
SimDisplay Display;

SimConfig DefaultSimConfig() {
  SimConfig c{};
  c.minHerbPercent = 5;
  c.minCarnPercent = 1;
  // Indexed by Diet code, so herbivores (1) get range 37 and carnivores (2) incubation 150.
  const int16_t range[4] = {12, 37, 20, 17};
  const int16_t incubation[4] = {100, 100, 150, 100};
  for (int d = 0; d < 4; ++d) {
    c.lifespanRange[d] = range[d];
    c.lifespanMin[d] = 3;
    c.incubation[d] = incubation[d];
  }
  return c;
}

bool AllocateWorldBlocks() {
#ifndef LARVIUM_WORLD_BLOCKS_ON_HEAP
  return true;
#else
  // A block already held is kept, so a call after a failure resumes at the first missing one.
  if (!Sim.AltMap) Sim.AltMap = new (std::nothrow) uint8_t[kCellCount];
  if (!Sim.AltMap) return false;
  if (!Sim.FoodMap) Sim.FoodMap = new (std::nothrow) uint8_t[kCellCount];
  if (!Sim.FoodMap) return false;
  if (!Sim.BugMap) Sim.BugMap = new (std::nothrow) uint8_t[kCellCount];
  if (!Sim.BugMap) return false;
  if (!Sim.Bugs) Sim.Bugs = new (std::nothrow) BugRec[kBugSlots];
  if (!Sim.Bugs) return false;
  if (!Sim.BugExt) Sim.BugExt = new (std::nothrow) BugExtRec[kBugSlots];
  return Sim.BugExt != nullptr;
#endif
}

void ResetSimState() {
  if (!AllocateWorldBlocks()) throw std::bad_alloc();
  // Sizes come from the constants because a heap build holds pointers, whose sizeof is not the
  // block's.
  std::memset(Sim.AltMap, 0, kCellCount);
  std::memset(Sim.FoodMap, 0, kCellCount);
  std::memset(Sim.BugMap, 0, kCellCount);
  std::memset(static_cast<void*>(Sim.Bugs), 0, sizeof(BugRec) * kBugSlots);
  std::memset(static_cast<void*>(Sim.BugExt), 0, sizeof(BugExtRec) * kBugSlots);
  Sim.Config = DefaultSimConfig();
  Sim.BugTickCount = 0;
  Live = LiveCounts{};
  ResetLineage();
}

void ResetCensusState() {
  Census = CensusState{};
}

void ResetSimDisplay() {
  Display = SimDisplay{};
}
