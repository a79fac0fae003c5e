// Hatching: a slot for the newborn (evicting the oldest bug of another diet
// when the table is full), its genes and traits at random or inherited with
// mutation and a cap on the gene total, its place, and the census afterwards.
#include <cstring>

#include "program/random.h"
#include "program/shell_state.h"
#include "sim/bug_tick.h"
#include "sim/life_seam.h"
#include "sim/live_counts.h"
#include "sim/simulation.h"

namespace {

constexpr int kGeneCount = 6;          // STR, CON, DEX, INT, SPD, VIS
constexpr int kMaxStoredGeneSum = 24;  // gene values 1..8 summing to at most 30

// The oldest live bug (age above 0, lowest slot on equal ages) that is not a
// parent and whose diet differs from the father's; 0 if there is none.  A
// first-generation hatch into a full table has no father's diet to differ
// from, so it takes the oldest bug of any diet.
int EvictionCandidate(int father, int mother) {
  const bool anyDiet = father <= 0 || mother <= 0;
  const int fatherDiet = anyDiet ? -1 : DietOf(father);
  int best = 0;
  int32_t bestAge = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    const BugRec& b = Sim.Bugs[n];
    // Whether a bug may go differs from slot to slot without a pattern (its
    // diet above all), so it is not branched on: a bug that may not go
    // competes with age 0, and an age of 0 or less never wins.
    const bool mayGo = (b.hp != 0) & (n != father) & (n != mother) & (DietOf(n) != fatherDiet);
    const int32_t age = mayGo ? b.age : 0;
    if (age > bestAge) {
      best = n;
      bestAge = age;
    }
  }
  return best;
}

// The lowest free slot, else the eviction candidate's, else 0.
int FindSlot(int father, int mother) {
  // Within a tick the live counts say at once whether the table is full, and
  // every slot below lowestFree is live (sim/live_counts.h).
  LiveCounts& live = Live;
  if (!live.inStep || live.total < kMaxBugs) {
    for (int n = live.inStep ? live.lowestFree : 1; n <= kMaxBugs; ++n) {
      if (Sim.Bugs[n].hp != 0) continue;
      if (live.inStep) live.lowestFree = n;
      return n;
    }
  }
  const int evicted = EvictionCandidate(father, mother);
  if (evicted == 0) return 0;
  ChainRemove(evicted);
  // The evicted bug's slot is about to hold a different bug: it leaves like a
  // bug that dies, so the inspector does not go on following the newcomer.
  Sim.Bugs[evicted].hp = 0;
  NoteBugLeft(evicted);
  NoteLineageDeath(evicted, DeathCause::kEvicted);
  if (LifeEvents.died) LifeEvents.died(evicted, DeathCause::kEvicted);
  if (evicted == Shell.TrackedBug) ReleaseTrackedBug(evicted);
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
int DrawGender(int diet) {
  return diet == kCarnivore ? RandomInt(3) == 0 : RandomInt(2) == 1;
}

int InheritGene4(int fromFather, int fromMother) {
  int v = RandomInt(2) == 0 ? fromFather : fromMother;
  if (RandomInt(5) == 0) v += RandomInt(3) - 1;
  return Clamp(v, 0, 15);
}

// The first-generation search area (cells 0..125 x 0..90) has land.  Without
// it the position search could never end; such a world gets no bug.
bool SearchAreaHasLand() {
  for (int cx = 0; cx <= (16015 + 24) / 128; ++cx) {
    for (int cy = 0; cy <= (11535 + 24) / 128; ++cy) {
      if (TerrainAt(cx, cy) > 0) return true;
    }
  }
  return false;
}

void HatchFirstGeneration(int n) {
  BugRec& b = Sim.Bugs[n];
  BugExtRec& e = Sim.BugExt[n];
  int g[kGeneCount];
  for (int& gene : g) gene = RandomInt(4) + 1;
  e.genes = PackGenes(g);
  e.visGene = static_cast<uint16_t>(g[5]);

  int colour[3] = {0, 0, 0};
  colour[RandomInt(3)] = 3;
  e.traits = static_cast<uint16_t>(colour[0] << 4 | colour[1] << 2 | colour[2]);
  b.tint = static_cast<uint8_t>((3 * e.traits + 67) & 0xFF);

  int diet = RandomInt(10) == 0 ? kCarnivore : kHerbivore;
  if (RandomInt(500) == 0) diet = RandomInt(2) * 3;
  e.traits = static_cast<uint16_t>(e.traits | diet << 6);
  e.genes = static_cast<uint16_t>(e.genes | DrawGender(diet) << 15);
  const int hunger = RandomInt(16);
  const int maturation = RandomInt(16);
  e.traits = static_cast<uint16_t>(e.traits | hunger << 8 | maturation << 12);

  int x, y;
  do {
    x = RandomInt(16016) + 24;
    y = RandomInt(11536) + 24;
  } while (TerrainAt(x / 128, y / 128) == 0);
  b.x = static_cast<uint16_t>(x);
  b.y = static_cast<uint16_t>(y);

  b.heading = static_cast<uint8_t>(RandomInt(8));
  ChainInsert(n);
  b.hp = static_cast<uint8_t>(MaxHp(n));
  b.energy = static_cast<int16_t>(RandomInt(101) + HungerLevel(n));
  e.eggs = 0;
  e.target = 0;
  b.age = RandomInt(1820);
  e.action = kResting;
}

void HatchOffspring(int n, int father, int mother) {
  BugRec& b = Sim.Bugs[n];
  BugExtRec& e = Sim.BugExt[n];
  const BugRec& fb = Sim.Bugs[father];
  const BugRec& mb = Sim.Bugs[mother];
  const BugExtRec& fe = Sim.BugExt[father];
  const BugExtRec& me = Sim.BugExt[mother];

  const int fatherGenes[kGeneCount] = {GeneSTR(father), GeneCON(father), GeneDEX(father),
                                       GeneINT(father), GeneSPD(father), GeneVIS(father)};
  const int motherGenes[kGeneCount] = {GeneSTR(mother), GeneCON(mother), GeneDEX(mother),
                                       GeneINT(mother), GeneSPD(mother), GeneVIS(mother)};
  int g[kGeneCount];
  for (int i = 0; i < kGeneCount; ++i) {
    g[i] = (RandomInt(2) == 0 ? fatherGenes[i] : motherGenes[i]) - 1;
  }
  for (int& gene : g) {
    if (RandomInt(10) == 0) gene += RandomInt(3) - 1;
    gene = Clamp(gene, 0, 7);
  }
  for (;;) {
    int sum = 0;
    for (int gene : g) sum += gene;
    if (sum <= kMaxStoredGeneSum) break;
    int i;
    do {
      i = RandomInt(kGeneCount);
    } while (g[i] < 1);
    --g[i];
  }
  e.genes = PackGenes(g);
  e.visGene = static_cast<uint16_t>(g[5]);

  int colour[3];
  for (int i = 0; i < 3; ++i) {
    const int shift = 4 - 2 * i;
    colour[i] = ((RandomInt(2) == 0 ? fe.traits : me.traits) >> shift) & 3;
  }
  for (int& component : colour) {
    if (RandomInt(40) == 0) component += RandomInt(3) - 1;
    component = Clamp(component, 0, 3);
  }
  const int colourCode = colour[0] << 4 | colour[1] << 2 | colour[2];
  b.tint = static_cast<uint8_t>((3 * colourCode + 67) & 0xFF);

  int diet = (fe.traits >> 6) & 3;
  if (RandomInt(100) == 0) diet = RandomInt(4);
  if (Census.PopCarn < RoundedPercent(Census.PopHerb * Sim.Config.minHerbPercent) &&
      RandomInt(20) == 0) {
    diet = kCarnivore;
  }
  if (Census.PopHerb < RoundedPercent(Census.PopCarn * Sim.Config.minCarnPercent) &&
      RandomInt(20) == 0) {
    diet = kHerbivore;
  }
  const int gender = DrawGender(diet);
  const int hunger = InheritGene4((fe.traits >> 8) & 15, (me.traits >> 8) & 15);
  const int maturation = InheritGene4((fe.traits >> 12) & 15, (me.traits >> 12) & 15);
  e.traits = static_cast<uint16_t>(colourCode | diet << 6 | hunger << 8 | maturation << 12);
  e.genes = static_cast<uint16_t>(e.genes | gender << 15);

  b.x = static_cast<uint16_t>((fb.x + mb.x) / 2);
  b.y = static_cast<uint16_t>((fb.y + mb.y) / 2);
  b.heading = mb.heading;

  ChainInsert(n);
  b.hp = static_cast<uint8_t>(MaxHp(n));
  b.energy = 1000;
  e.eggs = 0;
  e.target = 0;
  b.age = 0;
  e.action = kResting;
}

// The newborn in free slot n.  Out of line: HatchBug is inlined into the
// bug tick's mating step, where the rare rest of a hatch would only take room.
[[gnu::noinline]] void HatchInto(int n, int father, int mother) {
  // A fresh record: links cleared, reserved bytes zero.
  std::memset(static_cast<void*>(&Sim.Bugs[n]), 0, sizeof(BugRec));
  std::memset(static_cast<void*>(&Sim.BugExt[n]), 0, sizeof(BugExtRec));
  if (father <= 0 || mother <= 0) {
    HatchFirstGeneration(n);
  } else {
    HatchOffspring(n, father, mother);
  }
  NoteBugHatched(n);
  NoteLineageHatch(n, father, mother);
  if (LifeEvents.hatched) LifeEvents.hatched(n);
}

}  // namespace

void HatchBug(int father, int mother) {
  // Parents are bug numbers; anything above 4000 is no bug, and no hatch.
  if (father > kMaxBugs || mother > kMaxBugs) {
    RunCensus();
    return;
  }
  const bool firstGeneration = father <= 0 || mother <= 0;
  const int n = (!firstGeneration || SearchAreaHasLand()) ? FindSlot(father, mother) : 0;
  if (n > 0) HatchInto(n, father, mother);
  RunCensus();
}
