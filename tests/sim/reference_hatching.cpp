// The reference's hatching of an offspring: the slot (evicting when the
// table is full), inherited and mutated genes, the gene-total cap, colour,
// diet with the minimum-share rules, gender, the two 4-bit genes, the place,
// and the census.
#include <cmath>
#include <cstring>

#include "reference_tick.h"

namespace reference {

namespace {

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

int FindSlot(int father, int mother) {
  World& world = ProgramWorld();
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) return n;
  }
  // The table is full: evict the oldest bug of another diet than the
  // father's that is neither parent and has lived at least one tick.  A
  // first-generation hatch has no father's diet: any diet may go.
  const bool anyDiet = father <= 0 || mother <= 0;
  int evicted = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (!Live(n) || n == father || n == mother) continue;
    if (world.Bugs[n].age <= 0 || (!anyDiet && DietOf(n) == DietOf(father))) continue;
    if (evicted == 0 || world.Bugs[n].age > world.Bugs[evicted].age) evicted = n;
  }
  if (evicted == 0) return 0;
  ++Seen.evictions;
  ChainRemove(evicted);
  // An evicted bug that was tracked is let go like one that dies, so that
  // tracking does not pass to the newborn in its slot.
  world.Bugs[evicted].hp = 0;
  if (evicted == Shell.TrackedBug) {
    Shell.ViewX = static_cast<int16_t>(world.Bugs[evicted].x / 4);
    Shell.ViewY = static_cast<int16_t>(world.Bugs[evicted].y / 4);
    if (Display.showInspector) Display.showInspector(true);
    Shell.TrackedBug = 0;
    ++Seen.trackedReleased;
  }
  return evicted;
}

int GenderFor(int diet) {
  if (diet == kCarnivore) return Random(3) == 0 ? 1 : 0;
  return Random(2) == 1 ? 1 : 0;
}

int Inherit4BitGene(int fromFather, int fromMother) {
  int gene = Random(2) == 0 ? fromFather : fromMother;
  if (Random(5) == 0) gene = gene + Random(3) - 1;
  return Clamp(gene, 0, 15);
}

// Whether the first generation's search area (positions 24..16039 by
// 24..11559, cells 0..125 by 0..90) has land; a world without any gets no
// first-generation bug, since the search for a place could never end.
bool SearchAreaHasLand() {
  for (int cx = 0; cx <= 125; ++cx) {
    for (int cy = 0; cy <= 90; ++cy) {
      if (TerrainAt(cx, cy) > 0) return true;
    }
  }
  return false;
}

void FirstGeneration(int n) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  // 1, 2. Genes 2..5.
  int g[6];
  for (int i = 0; i < 6; ++i) g[i] = Random(4) + 1;
  e.genes = static_cast<uint16_t>(g[0] | g[1] << 3 | g[2] << 6 | g[3] << 9 | g[4] << 12);
  e.visGene = static_cast<uint16_t>(g[5]);
  // 3. Colour: one component full.
  int c[3] = {0, 0, 0};
  c[Random(3)] = 3;
  e.traits = static_cast<uint16_t>(c[0] << 4 | c[1] << 2 | c[2]);
  b.tint = static_cast<uint8_t>((3 * e.traits + 67) % 256);
  // 4. Diet.
  int d = Random(10) == 0 ? kCarnivore : kHerbivore;
  if (Random(500) == 0) d = Random(2) * 3;
  e.traits = static_cast<uint16_t>(e.traits | d << 6);
  // 5. Gender.
  e.genes = static_cast<uint16_t>(e.genes | GenderFor(d) << 15);
  // 6. The two 4-bit genes.
  const int hunger = Random(16);
  const int maturation = Random(16);
  e.traits = static_cast<uint16_t>(e.traits | hunger << 8 | maturation << 12);
  // 7. Position on land in the north-west.
  int x = 0, y = 0;
  do {
    x = Random(16016) + 24;
    y = Random(11536) + 24;
  } while (TerrainAt(x / 128, y / 128) == 0);
  b.x = static_cast<uint16_t>(x);
  b.y = static_cast<uint16_t>(y);
  // 8.
  b.heading = static_cast<uint8_t>(Random(8));
  ChainInsert(n);
  b.hp = static_cast<uint8_t>(MaxHp(n));
  b.energy = static_cast<int16_t>(Random(101) + HungerLevel(n));
  e.eggs = 0;
  e.target = 0;
  b.age = Random(1820);
  e.action = kResting;
}

}  // namespace

void HatchBug(int father, int mother) {
  World& world = ProgramWorld();
  const bool firstGeneration = father <= 0 || mother <= 0;
  const int n = !firstGeneration || SearchAreaHasLand() ? FindSlot(father, mother) : 0;
  if (n == 0) {
    ++Seen.noSlot;
    RunCensus();
    return;
  }
  ++Seen.hatches;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  // The newborn's records start fresh (links cleared, reserved bytes 0).
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  if (firstGeneration) {
    FirstGeneration(n);
    RunCensus();
    return;
  }

  // 1. Genes, STR, CON, DEX, INT, SPD, VIS, each from one parent.
  const int fatherGene[6] = {STR(father), CON(father), DEX(father),
                             INT(father), SPD(father), VIS(father)};
  const int motherGene[6] = {STR(mother), CON(mother), DEX(mother),
                             INT(mother), SPD(mother), VIS(mother)};
  int g[6];
  for (int i = 0; i < 6; ++i) g[i] = (Random(2) == 0 ? fatherGene[i] : motherGene[i]) - 1;
  // 2. Mutation.
  for (int i = 0; i < 6; ++i) {
    if (Random(10) == 0) g[i] = g[i] + Random(3) - 1;
    g[i] = Clamp(g[i], 0, 7);
  }
  // 3. The cap on the gene total.
  while (g[0] + g[1] + g[2] + g[3] + g[4] + g[5] > 24) {
    int i = Random(6);
    while (g[i] < 1) i = Random(6);
    g[i] = g[i] - 1;
  }
  // 4.
  e.genes = static_cast<uint16_t>(g[0] | g[1] << 3 | g[2] << 6 | g[3] << 9 | g[4] << 12);
  e.visGene = static_cast<uint16_t>(g[5]);

  // 5. Colour.
  const int fatherTraits = world.BugExt[father].traits, motherTraits = world.BugExt[mother].traits;
  int c1 = ((Random(2) == 0 ? fatherTraits : motherTraits) >> 4) & 3;
  int c2 = ((Random(2) == 0 ? fatherTraits : motherTraits) >> 2) & 3;
  int c3 = (Random(2) == 0 ? fatherTraits : motherTraits) & 3;
  if (Random(40) == 0) c1 = c1 + Random(3) - 1;
  c1 = Clamp(c1, 0, 3);
  if (Random(40) == 0) c2 = c2 + Random(3) - 1;
  c2 = Clamp(c2, 0, 3);
  if (Random(40) == 0) c3 = c3 + Random(3) - 1;
  c3 = Clamp(c3, 0, 3);
  const int colour = c1 << 4 | c2 << 2 | c3;
  b.tint = static_cast<uint8_t>((3 * colour + 67) % 256);

  // 6. Diet, with the minimum-share rules on the census counts as they stand.
  int d = DietOf(father);
  if (Random(100) == 0) d = Random(4);
  const double carnivoresWanted =
      std::nearbyint(world.Census.PopHerb * world.Config.minHerbPercent / 100.0);
  if (world.Census.PopCarn < carnivoresWanted && Random(20) == 0) {
    d = kCarnivore;
    ++Seen.carnivoreShareRule;
  }
  const double herbivoresWanted =
      std::nearbyint(world.Census.PopCarn * world.Config.minCarnPercent / 100.0);
  if (world.Census.PopHerb < herbivoresWanted && Random(20) == 0) {
    d = kHerbivore;
    ++Seen.herbivoreShareRule;
  }
  // 7. Gender.
  const int gender = GenderFor(d);
  // 8, 9. Hunger and maturation genes.
  const int hunger = Inherit4BitGene((fatherTraits >> 8) & 15, (motherTraits >> 8) & 15);
  const int maturation = Inherit4BitGene((fatherTraits >> 12) & 15, (motherTraits >> 12) & 15);
  e.traits = static_cast<uint16_t>(colour | d << 6 | hunger << 8 | maturation << 12);
  e.genes = static_cast<uint16_t>(e.genes | gender << 15);

  // 10. Place: the parents' midpoint, the mother's heading.
  b.x = static_cast<uint16_t>((world.Bugs[father].x + world.Bugs[mother].x) / 2);
  b.y = static_cast<uint16_t>((world.Bugs[father].y + world.Bugs[mother].y) / 2);
  b.heading = world.Bugs[mother].heading;

  // 11.
  ChainInsert(n);
  b.hp = static_cast<uint8_t>(MaxHp(n));
  b.energy = 1000;
  e.eggs = 0;
  e.target = 0;
  b.age = 0;
  e.action = kResting;

  RunCensus();
}

}  // namespace reference
