// The reference's genes, derived quantities, grids, cell chains and
// distances, written from the rules.
#include <cstdlib>

#include "reference_tick.h"

namespace reference {

// Reads the world's packed bug and cell records by plain arithmetic, so the reference tick has its
// own genes, limits, cell lists and distances to compare with the simulation's. Genes come out of
// bit fields and feed the derived limits. Each cell holds the slot number of its first bug, and
// the bugs of that cell are linked through chainPrev and chainNext, where 0 means none. Draws go
// through Random, which tallies them in Seen.
Events Seen;

int Random(int n) {
  World& world = ProgramWorld();
  const uint64_t before = world.Rng.counter;
  const int value = RandomInt(world, n);
  ++Seen.draws;
  // An accepted first output moves the counter by exactly one increment, so any other difference
  // means a redraw. A call counts once however many outputs it rejected.
  if (n >= 1 && world.Rng.counter - before != kRandomIncrement) ++Seen.rejectedDraws;
  return value;
}

int STR(int n) {
  World& world = ProgramWorld();
  // Each gene is stored as 0..7 in three bits and read as 1..8; five of them fill bits 0 to 14 of
  // genes, and bit 15 is the gender.
  return (world.BugExt[n].genes & 7) + 1;
}
int CON(int n) {
  World& world = ProgramWorld();
  return ((world.BugExt[n].genes >> 3) & 7) + 1;
}
int DEX(int n) {
  World& world = ProgramWorld();
  return ((world.BugExt[n].genes >> 6) & 7) + 1;
}
int INT(int n) {
  World& world = ProgramWorld();
  return ((world.BugExt[n].genes >> 9) & 7) + 1;
}
int SPD(int n) {
  World& world = ProgramWorld();
  return ((world.BugExt[n].genes >> 12) & 7) + 1;
}
int VIS(int n) {
  World& world = ProgramWorld();
  return (world.BugExt[n].visGene & 7) + 1;
}
int Gender(int n) {
  World& world = ProgramWorld();
  return (world.BugExt[n].genes >> 15) & 1;
}
int DietOf(int n) {
  World& world = ProgramWorld();
  return (world.BugExt[n].traits >> 6) & 3;
}

int MaxHp(int n) {
  // CON x 1.5 rounded to nearest, ties to even.
  const int h[9] = {0, 2, 3, 4, 6, 8, 9, 10, 12};
  // STR 5 and CON 5 give 2 + 8 + 1 = 11. CON is at least 1, so h[0] only pads the table.
  return STR(n) / 2 + h[CON(n)] + 1;
}
int MaxEnergy(int n) {
  return 800 * CON(n) + 8200;
}
int HungerLevel(int n) {
  World& world = ProgramWorld();
  const int level = 200 * ((world.BugExt[n].traits >> 8) & 15) + 2200;
  const int cap = MaxEnergy(n) - 1000;
  return level < cap ? level : cap;
}
int Maturation(int n) {
  World& world = ProgramWorld();
  return 91 * ((world.BugExt[n].traits >> 12) & 15) + 728;
}
int Speed(int n) {
  return 2 * SPD(n) + 4;
}
int VisionRange(int n) {
  return 32 * VIS(n) + 128;
}
bool Adult(int n) {
  World& world = ProgramWorld();
  return world.Bugs[n].age >= Maturation(n);
}
bool Live(int n) {
  World& world = ProgramWorld();
  // The range test comes first so that a slot number outside the table is never used as an index.
  return n >= 1 && n <= kMaxBugs && world.Bugs[n].hp > 0;
}

int EggUnit(int n) {
  World& world = ProgramWorld();
  const int incubation = world.Config.incubation[DietOf(n)];
  if (incubation <= 255) return 1;
  return (incubation + 254) / 255;
}
bool EggFertile(int n) {
  World& world = ProgramWorld();
  const int incubation = world.Config.incubation[DietOf(n)];
  const int k = EggUnit(n);
  // Incubation 300 gives k = 2 and a threshold of 150 counts; rounding k up keeps the threshold
  // within the 8-bit counter.
  const int fertileAt = (incubation + k - 1) / k;
  return world.BugExt[n].eggs >= fertileAt;
}

int TerrainAt(int cx, int cy) {
  World& world = ProgramWorld();
  // Outside the grid reads as level 0, which the movement step treats as water.
  if (cx < 0 || cx >= kWorldWidth || cy < 0 || cy >= kWorldHeight) return 0;
  return world.AltMap[cx * kWorldHeight + cy] >> 4;
}
uint8_t& FoodAt(int cx, int cy) {
  World& world = ProgramWorld();
  // There is no range check here, so the caller must pass a cell inside the grid.
  return world.FoodMap[cx * kWorldHeight + cy];
}
int FoodCapacity(int cx, int cy) {
  const int level = TerrainAt(cx, cy);
  return level == 0 ? 0 : 255 - 16 * (level - 1);
}

int CellHead(int cx, int cy) {
  World& world = ProgramWorld();
  if (cx < 0 || cx >= kWorldWidth || cy < 0 || cy >= kWorldHeight) return 0;
  const int i = cx * kWorldHeight + cy;
  // The head is a 12-bit slot number sharing AltMap with the terrain: slot 4000 (0xFA0) keeps 0xF
  // in the low nibble and 0xA0 in BugMap. A slot above 4095 would spill into the terrain bits.
  return (world.AltMap[i] & 0x0F) << 8 | world.BugMap[i];
}
void SetCellHead(int cx, int cy, int n) {
  World& world = ProgramWorld();
  if (cx < 0 || cx >= kWorldWidth || cy < 0 || cy >= kWorldHeight) return;
  const int i = cx * kWorldHeight + cy;
  world.AltMap[i] = static_cast<uint8_t>((world.AltMap[i] & 0xF0) | (n >> 8));
  world.BugMap[i] = static_cast<uint8_t>(n & 0xFF);
}

void ChainInsert(int n) {
  World& world = ProgramWorld();
  BugExtRec& e = world.BugExt[n];
  // The cell comes from the bug's stored position, so x and y must be set before the insertion.
  const int cx = world.Bugs[n].x / 128, cy = world.Bugs[n].y / 128;
  const int h = CellHead(cx, cy);
  if (h > 0) {
    world.BugExt[h].chainPrev = static_cast<int16_t>(n);
    e.chainNext = static_cast<int16_t>(h);
    e.chainPrev = 0;
  } else {
    e.chainPrev = 0;
    e.chainNext = 0;
  }
  SetCellHead(cx, cy, n);
}

void ChainRemove(int n) {
  World& world = ProgramWorld();
  BugExtRec& e = world.BugExt[n];
  // This must still be the cell the bug was linked into, so removal comes before the position
  // changes; otherwise another cell's head would be overwritten.
  const int cx = world.Bugs[n].x / 128, cy = world.Bugs[n].y / 128;
  if (e.chainPrev == 0) {
    if (e.chainNext == 0) {
      SetCellHead(cx, cy, 0);
    } else {
      SetCellHead(cx, cy, e.chainNext);
      world.BugExt[e.chainNext].chainPrev = 0;
    }
  } else if (e.chainNext == 0) {
    world.BugExt[e.chainPrev].chainNext = 0;
  } else {
    world.BugExt[e.chainPrev].chainNext = e.chainNext;
    world.BugExt[e.chainNext].chainPrev = e.chainPrev;
  }
  e.chainPrev = 0;
  e.chainNext = 0;
}

void RebuildCellIndex() {
  World& world = ProgramWorld();
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    // All heads are cleared first, so stale ones vanish and no insertion links to an old chain.
    // Slots then go in ascending, leaving the highest live slot at each head.
    for (int cy = 0; cy < kWorldHeight; ++cy) SetCellHead(cx, cy, 0);
  }
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (!Live(n)) continue;
    world.BugExt[n].chainPrev = 0;
    world.BugExt[n].chainNext = 0;
    ChainInsert(n);
  }
}

int ChebyshevDistance(int dx, int dy) {
  return std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
}
int DistanceBetween(int n, int t) {
  World& world = ProgramWorld();
  // The 16-bit offset is exact while positions differ by at most 32767, which holds within the
  // movement step's limits of 22 to 31968.
  const int16_t dx = static_cast<int16_t>(world.Bugs[t].x - world.Bugs[n].x);
  const int16_t dy = static_cast<int16_t>(world.Bugs[t].y - world.Bugs[n].y);
  return ChebyshevDistance(dx, dy);
}

}  // namespace reference
