// The data the whole simulation works on: the three world grids, the two bug
// tables, the per-cell chains, the gene and trait encodings and the
// user-editable parameters.  The byte layouts here are also the layout of the
// saved file, so the record fields and their widths must not change.
#pragma once

#include <cstdint>

constexpr int kWorldWidth = 250;                        // cells, west to east
constexpr int kWorldHeight = 180;                       // cells, north to south
constexpr int kCellCount = kWorldWidth * kWorldHeight;  // 45000
constexpr int kMaxBugs = 4000;                          // bug numbers 1..4000
constexpr int kBugSlots = kMaxBugs + 1;                 // slot 0 is the inspector's copy

// Playable position range in 1/128 cell.
constexpr int kMinPos = 22;
constexpr int kMaxPosX = 31968;
constexpr int kMaxPosY = 23008;

enum Diet : uint8_t { kAbnormal = 0, kHerbivore = 1, kCarnivore = 2, kOmnivore = 3 };

enum Action : uint8_t {
  kResting = 0,
  kMoving = 1,
  kForaging = 2,
  kAttacking = 3,
  kDefending = 4,
  kMating = 5,
  kFleeing = 6,
};

#pragma pack(push, 1)
struct BugRec {
  uint16_t x;  // position west-east in 1/128 cell
  uint16_t y;  // position north-south in 1/128 cell
  int16_t energy;
  int32_t age;      // ticks lived
  uint8_t tint;     // palette offset for sprite pixels >= 64
  uint8_t hp;       // 0 = dead or free slot
  uint8_t heading;  // 0..7 clockwise from north
  uint8_t reserved[3];
};

struct BugExtRec {
  uint16_t genes;    // bits 2..0 STR-1, 5..3 CON-1, 8..6 DEX-1, 11..9 INT-1, 14..12 SPD-1, 15 male
  uint16_t visGene;  // bits 2..0 VIS-1
  uint16_t traits;   // bits 5..0 colour, 7..6 diet, 11..8 hunger gene, 15..12 maturation gene
  int16_t target;
  int16_t chainPrev;
  int16_t chainNext;
  uint8_t action;
  uint8_t eggs;
  uint8_t reserved[2];
};
#pragma pack(pop)
static_assert(sizeof(BugRec) == 16, "BugRec is a 16-byte record of the saved file");
static_assert(sizeof(BugExtRec) == 16, "BugExtRec is a 16-byte record of the saved file");

// Sixteen 16-bit words, in the order of the saved file.
struct SimConfig {
  int16_t reserved0;
  int16_t minHerbPercent;
  int16_t minCarnPercent;
  int16_t reserved1;
  int16_t lifespanRange[4];  // by Diet code
  int16_t lifespanMin[4];
  int16_t incubation[4];
};
static_assert(sizeof(SimConfig) == 32, "SimConfig is 16 words of the saved file");

// The live bugs of the table by diet, and a bound on where its lowest free
// slot is.  Derived from the tables and never saved: RunSimulationTick counts
// them afresh when a tick starts and the simulation's own writes keep them in
// step until the tick's census (sim/live_counts.h); outside that stretch
// `inStep` is false and nothing reads them.  Reset with the simulation
// (ResetSimState), but an object of its own rather than a field of SimState:
// the compiler tracks which functions write a global object as a whole, and
// were the hatch and DamageBug to write into Sim, the inlined bug tick would
// have to reload Sim.Bugs and Sim.BugExt after every call it makes.
struct LiveCounts {
  bool inStep = false;
  int32_t byDiet[4] = {};  // by Diet code
  int32_t total = 0;
  int32_t lowestFree = 1;  // every slot below it is live
};

// Under AddressSanitizer the five world blocks are allocations of their own,
// so that an index past the end of one block is caught rather than landing in
// the next; otherwise they are fixed storage inside Sim (see SimState).
#if defined(__SANITIZE_ADDRESS__)
#define LARVIUM_WORLD_BLOCKS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARVIUM_WORLD_BLOCKS_ON_HEAP 1
#endif
#endif

// The world blocks and the simulation's own globals.  The five blocks live
// until the program ends.  They are fixed storage rather than allocations:
// the bug loop then addresses them directly, where through pointers it would
// reload a pointer after every byte store (a byte store may change any
// object), and that alone made the loop about 5% slower.
struct SimState {
#ifdef LARVIUM_WORLD_BLOCKS_ON_HEAP
  uint8_t* AltMap = nullptr;
  uint8_t* FoodMap = nullptr;
  uint8_t* BugMap = nullptr;
  BugRec* Bugs = nullptr;
  BugExtRec* BugExt = nullptr;
#else
  alignas(64) uint8_t AltMap[kCellCount];   // bits 7..4 terrain level, 3..0 chain head bits 11..8
  alignas(64) uint8_t FoodMap[kCellCount];  // food units
  alignas(64) uint8_t BugMap[kCellCount];   // chain head bits 7..0
  alignas(64) BugRec Bugs[kBugSlots];
  alignas(64) BugExtRec BugExt[kBugSlots];
#endif
  SimConfig Config = {};
  uint16_t BugTickCount = 0;  // +1 per BugTick call, wrapping (saved)
};

extern SimState Sim;
extern LiveCounts Live;

// Makes the five blocks ready, in the order AltMap, FoodMap, BugMap, Bugs,
// BugExt; returns false when one cannot be had (the caller ends with code
// 203).  Fixed storage is always there; only a sanitizer build allocates.
bool AllocateWorldBlocks();
// Allocates the blocks if needed and clears them and the simulation globals;
// SimConfig gets the new-world values.  For start-up and tests.
void ResetSimState();
// The new-world values of SimConfig.
SimConfig DefaultSimConfig();

inline int CellIndexOf(int cx, int cy) {
  return cx * kWorldHeight + cy;
}
inline bool CellInside(int cx, int cy) {
  return cx >= 0 && cx < kWorldWidth && cy >= 0 && cy < kWorldHeight;
}

// Terrain level 0..15 of a cell; 0 (water) outside the grid.
inline int TerrainAt(int cx, int cy) {
  return CellInside(cx, cy) ? Sim.AltMap[CellIndexOf(cx, cy)] >> 4 : 0;
}
// Head bug of a cell's chain, 0..4095; 0 outside the grid.
inline int CellHead(int cx, int cy) {
  if (!CellInside(cx, cy)) return 0;
  int i = CellIndexOf(cx, cy);
  return ((Sim.AltMap[i] & 0x0F) << 8) | Sim.BugMap[i];
}
inline void SetCellHead(int cx, int cy, int n) {
  if (!CellInside(cx, cy)) return;
  int i = CellIndexOf(cx, cy);
  Sim.AltMap[i] = static_cast<uint8_t>((Sim.AltMap[i] & 0xF0) | ((n >> 8) & 0x0F));
  Sim.BugMap[i] = static_cast<uint8_t>(n & 0xFF);
}

inline bool BugLive(int n) {
  return n >= 1 && n <= kMaxBugs && Sim.Bugs[n].hp > 0;
}

// Gene accessors (values 1..8), gender (1 male), diet (0..3).
inline int GeneSTR(int n) {
  return (Sim.BugExt[n].genes & 7) + 1;
}
inline int GeneCON(int n) {
  return ((Sim.BugExt[n].genes >> 3) & 7) + 1;
}
inline int GeneDEX(int n) {
  return ((Sim.BugExt[n].genes >> 6) & 7) + 1;
}
inline int GeneINT(int n) {
  return ((Sim.BugExt[n].genes >> 9) & 7) + 1;
}
inline int GeneSPD(int n) {
  return ((Sim.BugExt[n].genes >> 12) & 7) + 1;
}
inline int GeneVIS(int n) {
  return (Sim.BugExt[n].visGene & 7) + 1;
}
inline int GenderOf(int n) {
  return Sim.BugExt[n].genes >> 15;
}
inline int DietOf(int n) {
  return (Sim.BugExt[n].traits >> 6) & 3;
}
inline int ColourCodeOf(int n) {
  return Sim.BugExt[n].traits & 63;
}
inline int HungerGeneOf(int n) {
  return (Sim.BugExt[n].traits >> 8) & 15;
}
inline int MaturationGeneOf(int n) {
  return (Sim.BugExt[n].traits >> 12) & 15;
}

// Derived quantities, recomputed on each use.
inline int32_t MaxHp(int n) {
  static constexpr int8_t kConHp[8] = {2, 3, 4, 6, 8, 9, 10, 12};
  return GeneSTR(n) / 2 + kConHp[GeneCON(n) - 1] + 1;
}
// The least MaxEnergy of any bug (CON 1).
constexpr int kLeastMaxEnergy = 800 + 8200;
inline int MaxEnergy(int n) {
  return 800 * GeneCON(n) + 8200;
}
inline int HungerLevel(int n) {
  int h = 200 * HungerGeneOf(n) + 2200;
  int cap = MaxEnergy(n) - 1000;
  return h < cap ? h : cap;
}
inline int Maturation(int n) {
  return 91 * MaturationGeneOf(n) + 728;
}
inline int Speed(int n) {
  return 2 * GeneSPD(n) + 4;
}
inline int VisionRange(int n) {
  return 32 * GeneVIS(n) + 128;
}
inline int IncubationOf(int n) {
  return Sim.Config.incubation[DietOf(n)];
}
inline int GeneSum(int n) {
  return GeneSTR(n) + GeneCON(n) + GeneDEX(n) + GeneINT(n) + GeneSPD(n) + GeneVIS(n);
}

// The egg counter.  `eggs` is an 8-bit field of the saved record, but the
// configuration allows incubation values up to 500.  Up to 255 the counter
// counts egg steps one by one.  Above that it counts in units of k =
// ceil(incubation / 255) egg steps: it advances only on every k-th egg step
// (when (TickCount / 16) mod k is 0), the egg is fertile at ceil(incubation / k)
// and each advance costs 16 * k energy, so an egg still takes about
// incubation * 16 ticks and 16 * incubation energy, and the counter never has
// to pass 255.  Everything that asks whether an egg is fertile goes through
// EggFertile, never through a raw IncubationOf comparison.
inline int EggScaleFor(int incubation) {
  return incubation > 255 ? (incubation + 254) / 255 : 1;
}
inline int EggThresholdFor(int incubation) {
  if (incubation <= 255) return incubation;  // k = 1, without a division
  const int k = EggScaleFor(incubation);
  return (incubation + k - 1) / k;
}
inline int EggScale(int n) {
  return EggScaleFor(IncubationOf(n));
}
inline int EggThreshold(int n) {
  return EggThresholdFor(IncubationOf(n));
}
inline bool EggFertile(int n) {
  return Sim.BugExt[n].eggs >= EggThreshold(n);
}

// Cell chains.
void ChainInsert(int n);
void ChainRemove(int n);
void RebuildCellIndex();
// Whether every chain is sound and holds exactly the live bugs of its cell
// (a loaded world's chains can then be kept as they were saved).
bool CellIndexMatchesBugs();
