// Hatching: a slot for the newborn (evicting the oldest bug of another diet
// when the table is full), its genes and traits at random or inherited with
// mutation and a cap on the gene total, its place, and the census afterwards.
#include <cstring>

#include "program/random.h"
#include "sim/bug_tick.h"
#include "sim/life_seam.h"
#include "sim/lineage.h"
#include "sim/live_counts.h"
#include "sim/simulation.h"

namespace {

constexpr int kGeneCount = 6;          // STR, CON, DEX, INT, SPD, VIS
constexpr int kMaxStoredGeneSum = 24;  // gene values 1..8 summing to at most 30

// The oldest live bug (age above 0, lowest slot on equal ages) that is not a
// parent and whose diet differs from the father's; 0 if there is none.  A
// first-generation hatch into a full table has no father's diet to differ
// from, so it takes the oldest bug of any diet.
int EvictionCandidate(World& world, int father, int mother) {
  const bool anyDiet = father <= 0 || mother <= 0;
  const int fatherDiet = anyDiet ? -1 : DietOf(world, father);
  int best = 0;
  int32_t bestAge = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    const BugRec& b = world.Bugs[n];
    // Whether a bug may go differs from slot to slot without a pattern (its
    // diet above all), so it is not branched on: a bug that may not go
    // competes with age 0, and an age of 0 or less never wins.
    const bool mayGo =
        (b.hp != 0) & (n != father) & (n != mother) & (DietOf(world, n) != fatherDiet);
    const int32_t age = mayGo ? b.age : 0;
    if (age > bestAge) {
      best = n;
      bestAge = age;
    }
  }
  return best;
}

// The lowest free slot, else the eviction candidate's, else 0.
int FindSlot(World& world, int father, int mother) {
  // Within a tick the live counts say at once whether the table is full, and
  // every slot below lowestFree is live (sim/live_counts.h).
  LiveCounts& live = world.Live;
  if (!live.inStep || live.total < kMaxBugs) {
    for (int n = live.inStep ? live.lowestFree : 1; n <= kMaxBugs; ++n) {
      if (world.Bugs[n].hp != 0) continue;
      if (live.inStep) live.lowestFree = n;
      return n;
    }
  }
  const int evicted = EvictionCandidate(world, father, mother);
  if (evicted == 0) return 0;
  ChainRemove(world, evicted);
  // The evicted bug's slot is about to hold a different bug: it leaves like a
  // bug that dies, so the inspector does not go on following the newcomer.
  world.Bugs[evicted].hp = 0;
  NoteBugLeft(world, evicted);
  NoteLineageDeath(world, evicted, DeathCause::kEvicted);
  if (LifeEvents.died) LifeEvents.died(world, evicted, DeathCause::kEvicted);
  if (evicted == TrackedBug()) ReleaseTrackedBug(world, evicted);
  return evicted;
}

uint16_t PackGenes(const int g[kGeneCount]) {
  return static_cast<uint16_t>(g[0] | g[1] << 3 | g[2] << 6 | g[3] << 9 | g[4] << 12);
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Round v / 100 to nearest, ties to even (v >= 0).
int RoundedPercent(int v) {
  int q = v / 100;
  const int rest = v % 100;
  if (rest > 50 || (rest == 50 && (q & 1))) ++q;
  return q;
}

// Male with probability 1/2; a Carnivore is male only with probability 1/3.
int DrawGender(World& world, int diet) {
  return diet == kCarnivore ? RandomInt(world, 3) == 0 : RandomInt(world, 2) == 1;
}

int InheritGene4(World& world, int fromFather, int fromMother) {
  int v = RandomInt(world, 2) == 0 ? fromFather : fromMother;
  if (RandomInt(world, 5) == 0) v += RandomInt(world, 3) - 1;
  return Clamp(v, 0, 15);
}

// The first-generation search area (cells 0..125 x 0..90) has land.  Without
// it the position search could never end; such a world gets no bug.
bool SearchAreaHasLand(World& world) {
  for (int cx = 0; cx <= (16015 + 24) / 128; ++cx) {
    for (int cy = 0; cy <= (11535 + 24) / 128; ++cy) {
      if (TerrainAt(world, cx, cy) > 0) return true;
    }
  }
  return false;
}

void HatchFirstGeneration(World& world, int n) {
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  int g[kGeneCount];
  for (int& gene : g) gene = RandomInt(world, 4) + 1;
  e.genes = PackGenes(g);
  e.visGene = static_cast<uint16_t>(g[5]);

  int colour[3] = {0, 0, 0};
  colour[RandomInt(world, 3)] = 3;
  e.traits = static_cast<uint16_t>(colour[0] << 4 | colour[1] << 2 | colour[2]);
  b.tint = static_cast<uint8_t>((3 * e.traits + 67) & 0xFF);

  int diet = RandomInt(world, 10) == 0 ? kCarnivore : kHerbivore;
  if (RandomInt(world, 500) == 0) diet = RandomInt(world, 2) * 3;
  e.traits = static_cast<uint16_t>(e.traits | diet << 6);
  e.genes = static_cast<uint16_t>(e.genes | DrawGender(world, diet) << 15);
  const int hunger = RandomInt(world, 16);
  const int maturation = RandomInt(world, 16);
  e.traits = static_cast<uint16_t>(e.traits | hunger << 8 | maturation << 12);

  int x, y;
  do {
    x = RandomInt(world, 16016) + 24;
    y = RandomInt(world, 11536) + 24;
  } while (TerrainAt(world, x / 128, y / 128) == 0);
  b.x = static_cast<uint16_t>(x);
  b.y = static_cast<uint16_t>(y);

  b.heading = static_cast<uint8_t>(RandomInt(world, 8));
  ChainInsert(world, n);
  b.hp = static_cast<uint8_t>(MaxHp(world, n));
  b.energy = static_cast<int16_t>(RandomInt(world, 101) + HungerLevel(world, n));
  e.eggs = 0;
  e.target = 0;
  b.age = RandomInt(world, 1820);
  e.action = kResting;
}

void HatchOffspring(World& world, int n, int father, int mother) {
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const BugRec& fb = world.Bugs[father];
  const BugRec& mb = world.Bugs[mother];
  const BugExtRec& fe = world.BugExt[father];
  const BugExtRec& me = world.BugExt[mother];

  const int fatherGenes[kGeneCount] = {GeneSTR(world, father), GeneCON(world, father),
                                       GeneDEX(world, father), GeneINT(world, father),
                                       GeneSPD(world, father), GeneVIS(world, father)};
  const int motherGenes[kGeneCount] = {GeneSTR(world, mother), GeneCON(world, mother),
                                       GeneDEX(world, mother), GeneINT(world, mother),
                                       GeneSPD(world, mother), GeneVIS(world, mother)};
  int g[kGeneCount];
  for (int i = 0; i < kGeneCount; ++i) {
    g[i] = (RandomInt(world, 2) == 0 ? fatherGenes[i] : motherGenes[i]) - 1;
  }
  for (int& gene : g) {
    if (RandomInt(world, 10) == 0) gene += RandomInt(world, 3) - 1;
    gene = Clamp(gene, 0, 7);
  }
  for (;;) {
    int sum = 0;
    for (int gene : g) sum += gene;
    if (sum <= kMaxStoredGeneSum) break;
    int i;
    do {
      i = RandomInt(world, kGeneCount);
    } while (g[i] < 1);
    --g[i];
  }
  e.genes = PackGenes(g);
  e.visGene = static_cast<uint16_t>(g[5]);

  int colour[3];
  for (int i = 0; i < 3; ++i) {
    const int shift = 4 - 2 * i;
    colour[i] = ((RandomInt(world, 2) == 0 ? fe.traits : me.traits) >> shift) & 3;
  }
  for (int& component : colour) {
    if (RandomInt(world, 40) == 0) component += RandomInt(world, 3) - 1;
    component = Clamp(component, 0, 3);
  }
  const int colourCode = colour[0] << 4 | colour[1] << 2 | colour[2];
  b.tint = static_cast<uint8_t>((3 * colourCode + 67) & 0xFF);

  int diet = (fe.traits >> 6) & 3;
  if (RandomInt(world, 100) == 0) diet = RandomInt(world, 4);
  if (world.Census.PopCarn < RoundedPercent(world.Census.PopHerb * world.Config.minHerbPercent) &&
      RandomInt(world, 20) == 0) {
    diet = kCarnivore;
  }
  if (world.Census.PopHerb < RoundedPercent(world.Census.PopCarn * world.Config.minCarnPercent) &&
      RandomInt(world, 20) == 0) {
    diet = kHerbivore;
  }
  const int gender = DrawGender(world, diet);
  const int hunger = InheritGene4(world, (fe.traits >> 8) & 15, (me.traits >> 8) & 15);
  const int maturation = InheritGene4(world, (fe.traits >> 12) & 15, (me.traits >> 12) & 15);
  e.traits = static_cast<uint16_t>(colourCode | diet << 6 | hunger << 8 | maturation << 12);
  e.genes = static_cast<uint16_t>(e.genes | gender << 15);

  b.x = static_cast<uint16_t>((fb.x + mb.x) / 2);
  b.y = static_cast<uint16_t>((fb.y + mb.y) / 2);
  b.heading = mb.heading;

  ChainInsert(world, n);
  b.hp = static_cast<uint8_t>(MaxHp(world, n));
  b.energy = 1000;
  e.eggs = 0;
  e.target = 0;
  b.age = 0;
  e.action = kResting;
}

// The newborn in free slot n.  Out of line: HatchBug is inlined into the
// bug tick's mating step, where the rare rest of a hatch would only take room.
[[gnu::noinline]] void HatchInto(World& world, int n, int father, int mother) {
  // A fresh record: links cleared, reserved bytes zero.
  std::memset(static_cast<void*>(&world.Bugs[n]), 0, sizeof(BugRec));
  std::memset(static_cast<void*>(&world.BugExt[n]), 0, sizeof(BugExtRec));
  if (father <= 0 || mother <= 0) {
    HatchFirstGeneration(world, n);
  } else {
    HatchOffspring(world, n, father, mother);
  }
  NoteBugHatched(world, n);
  NoteLineageHatch(world, n, father, mother);
  if (LifeEvents.hatched) LifeEvents.hatched(world, n);
}

}  // namespace

void HatchBug(World& world, int father, int mother) {
  // Parents are bug numbers; anything above 4000 is no bug, and no hatch.
  if (father > kMaxBugs || mother > kMaxBugs) {
    RunCensus(world);
    return;
  }
  const bool firstGeneration = father <= 0 || mother <= 0;
  const int n =
      (!firstGeneration || SearchAreaHasLand(world)) ? FindSlot(world, father, mother) : 0;
  if (n > 0) HatchInto(world, n, father, mother);
  RunCensus(world);
}
