// The per-cell chains of bugs: a doubly linked list through chainPrev and
// chainNext whose head is split over the cell's AltMap low nibble and BugMap.
#include <algorithm>
#include <iterator>

#include "sim/world.h"

namespace {
int CellXOf(int n) {
  return Sim.Bugs[n].x >> 7;
}
int CellYOf(int n) {
  return Sim.Bugs[n].y >> 7;
}
bool ValidLink(int link) {
  return link >= 1 && link <= kMaxBugs;
}
}  // namespace

void ChainInsert(int n) {
  const int cx = CellXOf(n), cy = CellYOf(n);
  const int head = CellHead(cx, cy);
  BugExtRec& e = Sim.BugExt[n];
  if (head > 0 && ValidLink(head)) {
    Sim.BugExt[head].chainPrev = static_cast<int16_t>(n);
    e.chainNext = static_cast<int16_t>(head);
  } else {
    e.chainNext = 0;
  }
  e.chainPrev = 0;
  SetCellHead(cx, cy, n);
}

void ChainRemove(int n) {
  const int cx = CellXOf(n), cy = CellYOf(n);
  BugExtRec& e = Sim.BugExt[n];
  const int prev = e.chainPrev, next = e.chainNext;
  // Links outside 1..4000 can only come from a damaged table; they are treated
  // as chain ends so that no write leaves the tables.  The periodic rebuild
  // repairs whatever chain that leaves inconsistent.
  if (!ValidLink(prev)) {
    if (!ValidLink(next)) {
      SetCellHead(cx, cy, 0);
    } else {
      SetCellHead(cx, cy, next);
      Sim.BugExt[next].chainPrev = 0;
    }
  } else if (!ValidLink(next)) {
    Sim.BugExt[prev].chainNext = 0;
  } else {
    Sim.BugExt[prev].chainNext = static_cast<int16_t>(next);
    Sim.BugExt[next].chainPrev = static_cast<int16_t>(prev);
  }
  e.chainPrev = 0;
  e.chainNext = 0;
}

void RebuildCellIndex() {
  for (int i = 0; i < kCellCount; ++i) {
    Sim.AltMap[i] &= 0xF0;
    Sim.BugMap[i] = 0;
  }
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (Sim.Bugs[n].hp == 0) continue;
    Sim.BugExt[n].chainPrev = 0;
    Sim.BugExt[n].chainNext = 0;
    ChainInsert(n);
  }
}

bool CellIndexMatchesBugs() {
  static bool seen[kBugSlots];
  std::fill(std::begin(seen), std::end(seen), false);
  int visited = 0;
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    for (int cy = 0; cy < kWorldHeight; ++cy) {
      int previous = 0;
      for (int n = CellHead(cx, cy); n != 0; n = Sim.BugExt[n].chainNext) {
        if (n < 1 || n > kMaxBugs || seen[n] || Sim.Bugs[n].hp == 0) return false;
        if (Sim.Bugs[n].x / 128 != cx || Sim.Bugs[n].y / 128 != cy) return false;
        if (Sim.BugExt[n].chainPrev != previous) return false;
        seen[n] = true;
        ++visited;
        previous = n;
      }
    }
  }
  int live = 0;
  for (int n = 1; n <= kMaxBugs; ++n) live += Sim.Bugs[n].hp != 0;
  return visited == live;
}
