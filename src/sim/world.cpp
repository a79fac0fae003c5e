/*
 * Covers a World's storage from allocation through reset and copy to release. ResetWorld and
 * CopyWorldInto both obtain the blocks first and throw std::bad_alloc if that fails, before they
 * change any contents. Each lists the World's members by hand, so a new member must be added to
 * both.
 */
#include "sim/world.h"

#include <cstring>
#include <new>

#include "sim/display_seam.h"

SimDisplay Display;

SimConfig DefaultSimConfig() {
  // Zeroes the reserved words too, which are part of the saved layout.
  SimConfig c{};
  c.minHerbPercent = 5;
  c.minCarnPercent = 1;
  const int16_t range[4] = {12, 37, 20, 17};
  const int16_t incubation[4] = {100, 100, 150, 100};
  for (int d = 0; d < 4; ++d) {
    c.lifespanRange[d] = range[d];
    c.lifespanMin[d] = 3;
    c.incubation[d] = incubation[d];
  }
  return c;
}

#ifdef LARVIUM_WORLD_BLOCKS_ON_HEAP
// Blocks that were never allocated are null, which delete[] accepts, so a partly allocated world
// is released correctly.
World::~World() {
  delete[] AltMap;
  delete[] FoodMap;
  delete[] BugMap;
  delete[] Bugs;
  delete[] BugExt;
}
#endif

bool AllocateWorldBlocks([[maybe_unused]] World& world) {
#ifndef LARVIUM_WORLD_BLOCKS_ON_HEAP
  return true;
#else
  // Only missing blocks are allocated, so repeated calls keep existing contents; the trailing ()
  // zeroes a new block.
  if (!world.AltMap) world.AltMap = new (std::nothrow) uint8_t[kCellCount]();
  if (!world.AltMap) return false;
  if (!world.FoodMap) world.FoodMap = new (std::nothrow) uint8_t[kCellCount]();
  if (!world.FoodMap) return false;
  if (!world.BugMap) world.BugMap = new (std::nothrow) uint8_t[kCellCount]();
  if (!world.BugMap) return false;
  if (!world.Bugs) world.Bugs = new (std::nothrow) BugRec[kBugSlots]();
  if (!world.Bugs) return false;
  if (!world.BugExt) world.BugExt = new (std::nothrow) BugExtRec[kBugSlots]();
  return world.BugExt != nullptr;
#endif
}

void ResetWorld(World& world) {
  if (!AllocateWorldBlocks(world)) throw std::bad_alloc();
  // Cleared so that parts of the tables a new world never writes (the ages
  // and extension records of free slots) are saved as zeros: the same seed
  // then gives the same file.
  std::memset(world.AltMap, 0, kCellCount);
  std::memset(world.FoodMap, 0, kCellCount);
  std::memset(world.BugMap, 0, kCellCount);
  std::memset(static_cast<void*>(world.Bugs), 0, sizeof(BugRec) * kBugSlots);
  std::memset(static_cast<void*>(world.BugExt), 0, sizeof(BugExtRec) * kBugSlots);
  world.Config = DefaultSimConfig();
  world.BugTickCount = 0;
  world.TickCount = 0;
  world.Live = LiveCounts{};
  world.Lineage = LineageTable{};
  world.Census = CensusState{};
  world.SeaLevel = 0;
  std::memset(world.TileVariation, 0, sizeof world.TileVariation);
}

// World's copy operations are deleted, so copying goes through here. In a heap build `from` must
// already have its blocks, since only those of `to` are allocated.
void CopyWorldInto(World& to, const World& from) {
  // memcpy must not be given overlapping ranges.
  if (&to == &from) return;
  if (!AllocateWorldBlocks(to)) throw std::bad_alloc();
  std::memcpy(to.AltMap, from.AltMap, kCellCount);
  std::memcpy(to.FoodMap, from.FoodMap, kCellCount);
  std::memcpy(to.BugMap, from.BugMap, kCellCount);
  std::memcpy(static_cast<void*>(to.Bugs), from.Bugs, sizeof(BugRec) * kBugSlots);
  std::memcpy(static_cast<void*>(to.BugExt), from.BugExt, sizeof(BugExtRec) * kBugSlots);
  to.Config = from.Config;
  to.BugTickCount = from.BugTickCount;
  to.TickCount = from.TickCount;
  to.Live = from.Live;
  to.Lineage = from.Lineage;
  to.Census = from.Census;
  // With the generator state copied, both worlds draw the same numbers from here on.
  to.Rng = from.Rng;
  to.SeaLevel = from.SeaLevel;
  std::memcpy(to.TileVariation, from.TileVariation, sizeof to.TileVariation);
}

// Display lies outside World, so neither resetting nor copying a world touches it.
void ResetSimDisplay() {
  Display = SimDisplay{};
}
