// The world the simulation works on: the three grids, the two bug tables, the
// per-cell chains, the gene and trait encodings, the user-editable parameters,
// the clock, the census and the generator, in one object.  The byte layouts here are also the
// layout of the saved file, so the record fields and their widths must not change.
#pragma once

#include <cstdint>

#include "program/random.h"
#include "sim/census_state.h"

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
// `inStep` is false and nothing reads them.
struct LiveCounts {
  bool inStep = false;
  int32_t byDiet[4] = {};  // by Diet code
  int32_t total = 0;
  int32_t lowestFree = 1;  // every slot below it is live
};

// Who each live bug is: a number unique in the world's history, given in
// hatching order, its parents' numbers, its generation and the tick it
// hatched; and how many bugs of each diet hatched and died.  Kept beside the
// bug tables, never in their records, whose bytes are the saved layout.  The
// hatch fills a slot's entry; nothing in a tick reads it (sim/lineage.h).
enum class DeathCause : uint8_t { kWounds = 0, kStarvation, kOldAge, kEvicted };
constexpr int kDeathCauses = 4;
constexpr uint32_t kNoParent = 0xFFFFFFFFu;

struct LineageEntry {
  uint32_t id = 0;
  uint32_t mother = kNoParent;  // kNoParent for a root (first generation, or
  uint32_t father = kNoParent;  // a bug whose parents were not recorded)
  uint32_t origin = 0;          // the tick it hatched in
  uint32_t generation = 0;      // 0 for a root, else one more than the elder parent's
};

// Births and deaths by Diet code: since the world was made or loaded, and
// since the statistics last took them (saved).
struct LifeLedger {
  uint64_t births[4] = {};
  uint64_t deaths[4][kDeathCauses] = {};
  uint32_t birthsSinceLine[4] = {};
  uint32_t deathsSinceLine[4] = {};
};

struct LineageTable {
  LineageEntry bug[kBugSlots];
  uint32_t nextId = 0;
  LifeLedger ledger;
};

// Under AddressSanitizer the five world blocks are allocations of their own,
// so that an index past the end of one block is caught rather than landing in
// the next; otherwise they are fixed storage inside the World.
#if defined(__SANITIZE_ADDRESS__)
#define LARVIUM_WORLD_BLOCKS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARVIUM_WORLD_BLOCKS_ON_HEAP 1
#endif
#endif

// Everything a world is: the grids, the bug tables, the parameters, the clock,
// the census and the random generator.  The simulation, world generation, the
// saved file and the experiment outputs work on a World passed to them; the
// program holds one (the shell's), and a test or a tool may hold several.
//
// The five blocks are plain arrays inside the object rather than allocations:
// the bug loop then addresses them at fixed offsets from the one register that
// holds the world, where through pointers it would reload a pointer after
// every byte store (a byte store may change any object), and that alone made
// the loop about 5% slower.  A World is large (about 280 KB): hold it in
// static storage or on the heap, not on the stack.
struct World {
#ifdef LARVIUM_WORLD_BLOCKS_ON_HEAP
  uint8_t* AltMap = nullptr;
  uint8_t* FoodMap = nullptr;
  uint8_t* BugMap = nullptr;
  BugRec* Bugs = nullptr;
  BugExtRec* BugExt = nullptr;
  ~World();
#else
  alignas(64) uint8_t AltMap[kCellCount];   // bits 7..4 terrain level, 3..0 chain head bits 11..8
  alignas(64) uint8_t FoodMap[kCellCount];  // food units
  alignas(64) uint8_t BugMap[kCellCount];   // chain head bits 7..0
  alignas(64) BugRec Bugs[kBugSlots];
  alignas(64) BugExtRec BugExt[kBugSlots];
#endif
  SimConfig Config = {};
  uint16_t BugTickCount = 0;  // +1 per BugTick call, wrapping (saved)
  // Ticks since the world was created (saved).  Unsigned, so that a run past
  // 2^31 ticks counts on and every rule that takes it modulo a power of two
  // keeps its rhythm; it wraps to 0 after 2^32 ticks (over seven years at 18.2
  // ticks a second), which keeps that rhythm too.  The file holds the same four
  // bytes either way.
  uint32_t TickCount = 0;
  LiveCounts Live;
  LineageTable Lineage;
  CensusState Census;
  RandomState Rng;
  int16_t SeaLevel = 0;                // flood level of the accepted terrain (saved)
  uint8_t TileVariation[16][16] = {};  // terrain tile shade, [cell x mod 16][cell y mod 16], 0..14

  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
};

// Makes the five blocks ready, in the order AltMap, FoodMap, BugMap, Bugs,
// BugExt; returns false when one cannot be had (the caller ends with code
// 203).  Fixed storage is always there; only a sanitizer build allocates, and
// a block it allocates starts cleared.
bool AllocateWorldBlocks(World& world);
// The one reset of a world: the blocks (allocated if needed) cleared, the
// parameters at their new-world values, the counters, the census, the sea
// level and the tile shades at their start.  The generator is left as it is:
// seeding it is its reset.
void ResetWorld(World& world);
// Makes `to` the same world as `from`, byte for byte (the blocks of `to`
// allocated if needed).
void CopyWorldInto(World& to, const World& from);
// The new-world values of SimConfig.
SimConfig DefaultSimConfig();

// One draw from the world's generator: uniform in 0..n-1 (see RandomIntOf).
inline int RandomInt(World& world, int n) {
  return RandomIntOf(world.Rng, n);
}

inline int CellIndexOf(int cx, int cy) {
  return cx * kWorldHeight + cy;
}
inline bool CellInside(int cx, int cy) {
  return cx >= 0 && cx < kWorldWidth && cy >= 0 && cy < kWorldHeight;
}

// Terrain level 0..15 of a cell; 0 (water) outside the grid.
inline int TerrainAt(const World& world, int cx, int cy) {
  return CellInside(cx, cy) ? world.AltMap[CellIndexOf(cx, cy)] >> 4 : 0;
}
// Head bug of a cell's chain, 0..4095; 0 outside the grid.
inline int CellHead(const World& world, int cx, int cy) {
  if (!CellInside(cx, cy)) return 0;
  int i = CellIndexOf(cx, cy);
  return ((world.AltMap[i] & 0x0F) << 8) | world.BugMap[i];
}
inline void SetCellHead(World& world, int cx, int cy, int n) {
  if (!CellInside(cx, cy)) return;
  int i = CellIndexOf(cx, cy);
  world.AltMap[i] = static_cast<uint8_t>((world.AltMap[i] & 0xF0) | ((n >> 8) & 0x0F));
  world.BugMap[i] = static_cast<uint8_t>(n & 0xFF);
}

inline bool BugLive(const World& world, int n) {
  return n >= 1 && n <= kMaxBugs && world.Bugs[n].hp > 0;
}

// Gene accessors (values 1..8), gender (1 male), diet (0..3).
inline int GeneSTR(const World& world, int n) {
  return (world.BugExt[n].genes & 7) + 1;
}
inline int GeneCON(const World& world, int n) {
  return ((world.BugExt[n].genes >> 3) & 7) + 1;
}
inline int GeneDEX(const World& world, int n) {
  return ((world.BugExt[n].genes >> 6) & 7) + 1;
}
inline int GeneINT(const World& world, int n) {
  return ((world.BugExt[n].genes >> 9) & 7) + 1;
}
inline int GeneSPD(const World& world, int n) {
  return ((world.BugExt[n].genes >> 12) & 7) + 1;
}
inline int GeneVIS(const World& world, int n) {
  return (world.BugExt[n].visGene & 7) + 1;
}
inline int GenderOf(const World& world, int n) {
  return world.BugExt[n].genes >> 15;
}
inline int DietOf(const World& world, int n) {
  return (world.BugExt[n].traits >> 6) & 3;
}
inline int ColourCodeOf(const World& world, int n) {
  return world.BugExt[n].traits & 63;
}
inline int HungerGeneOf(const World& world, int n) {
  return (world.BugExt[n].traits >> 8) & 15;
}
inline int MaturationGeneOf(const World& world, int n) {
  return (world.BugExt[n].traits >> 12) & 15;
}

// Derived quantities, recomputed on each use.
inline int32_t MaxHp(const World& world, int n) {
  static constexpr int8_t kConHp[8] = {2, 3, 4, 6, 8, 9, 10, 12};
  return GeneSTR(world, n) / 2 + kConHp[GeneCON(world, n) - 1] + 1;
}
// The least MaxEnergy of any bug (CON 1).
constexpr int kLeastMaxEnergy = 800 + 8200;
inline int MaxEnergy(const World& world, int n) {
  return 800 * GeneCON(world, n) + 8200;
}
inline int HungerLevel(const World& world, int n) {
  int h = 200 * HungerGeneOf(world, n) + 2200;
  int cap = MaxEnergy(world, n) - 1000;
  return h < cap ? h : cap;
}
inline int Maturation(const World& world, int n) {
  return 91 * MaturationGeneOf(world, n) + 728;
}
inline int Speed(const World& world, int n) {
  return 2 * GeneSPD(world, n) + 4;
}
inline int VisionRange(const World& world, int n) {
  return 32 * GeneVIS(world, n) + 128;
}
inline int IncubationOf(const World& world, int n) {
  return world.Config.incubation[DietOf(world, n)];
}
inline int GeneSum(const World& world, int n) {
  return GeneSTR(world, n) + GeneCON(world, n) + GeneDEX(world, n) + GeneINT(world, n) +
         GeneSPD(world, n) + GeneVIS(world, n);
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
inline int EggScale(const World& world, int n) {
  return EggScaleFor(IncubationOf(world, n));
}
inline int EggThreshold(const World& world, int n) {
  return EggThresholdFor(IncubationOf(world, n));
}
inline bool EggFertile(const World& world, int n) {
  return world.BugExt[n].eggs >= EggThreshold(world, n);
}

// Cell chains.
void ChainInsert(World& world, int n);
void ChainRemove(World& world, int n);
void RebuildCellIndex(World& world);
// Whether every chain is sound and holds exactly the live bugs of its cell
// (a loaded world's chains can then be kept as they were saved).
bool CellIndexMatchesBugs(const World& world);
