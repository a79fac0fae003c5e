// The per-cell chains of bugs: a doubly linked list through chainPrev and
// chainNext whose head is split over the cell's AltMap low nibble and BugMap.
#include <algorithm>
#include <iterator>

#include "sim/world.h"

namespace {
int CellXOf(World& world, int n) {
  return world.Bugs[n].x >> 7;
}
int CellYOf(World& world, int n) {
  return world.Bugs[n].y >> 7;
}
bool ValidLink(int link) {
  return link >= 1 && link <= kMaxBugs;
}
}  // namespace

void ChainInsert(World& world, int n) {
  const int cx = CellXOf(world, n), cy = CellYOf(world, n);
  const int head = CellHead(world, cx, cy);
  BugExtRec& e = world.BugExt[n];
  if (head > 0 && ValidLink(head)) {
    world.BugExt[head].chainPrev = static_cast<int16_t>(n);
    e.chainNext = static_cast<int16_t>(head);
  } else {
    e.chainNext = 0;
  }
  e.chainPrev = 0;
  SetCellHead(world, cx, cy, n);
}

void ChainRemove(World& world, int n) {
  const int cx = CellXOf(world, n), cy = CellYOf(world, n);
  BugExtRec& e = world.BugExt[n];
  const int prev = e.chainPrev, next = e.chainNext;
  // Links outside 1..4000 can only come from a damaged table; they are treated
  // as chain ends so that no write leaves the tables.  The periodic rebuild
  // repairs whatever chain that leaves inconsistent.
  if (!ValidLink(prev)) {
    if (!ValidLink(next)) {
      SetCellHead(world, cx, cy, 0);
    } else {
      SetCellHead(world, cx, cy, next);
      world.BugExt[next].chainPrev = 0;
    }
  } else if (!ValidLink(next)) {
    world.BugExt[prev].chainNext = 0;
  } else {
    world.BugExt[prev].chainNext = static_cast<int16_t>(next);
    world.BugExt[next].chainPrev = static_cast<int16_t>(prev);
  }
  e.chainPrev = 0;
  e.chainNext = 0;
}

void RebuildCellIndex(World& world) {
  for (int i = 0; i < kCellCount; ++i) {
    world.AltMap[i] &= 0xF0;
    world.BugMap[i] = 0;
  }
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    world.BugExt[n].chainPrev = 0;
    world.BugExt[n].chainNext = 0;
    ChainInsert(world, n);
  }
}

bool CellIndexMatchesBugs(const World& world) {
  static bool seen[kBugSlots];
  std::fill(std::begin(seen), std::end(seen), false);
  int visited = 0;
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    for (int cy = 0; cy < kWorldHeight; ++cy) {
      int previous = 0;
      for (int n = CellHead(world, cx, cy); n != 0; n = world.BugExt[n].chainNext) {
        if (n < 1 || n > kMaxBugs || seen[n] || world.Bugs[n].hp == 0) return false;
        if (world.Bugs[n].x / 128 != cx || world.Bugs[n].y / 128 != cy) return false;
        if (world.BugExt[n].chainPrev != previous) return false;
        seen[n] = true;
        ++visited;
        previous = n;
      }
    }
  }
  int live = 0;
  for (int n = 1; n <= kMaxBugs; ++n) live += world.Bugs[n].hp != 0;
  return visited == live;
}
