/*
 * Numbers bugs from one rising counter and keeps one entry per slot, which the next hatch into
 * that slot overwrites. The ledger's tallies by diet outlast the entries.
 */
#include "sim/lineage.h"

#include "sim/life_seam.h"

SimLifeEvents LifeEvents;

void ResetLifeEvents() {
  LifeEvents = SimLifeEvents{};
}

void ResetLineage(World& world) {
  world.Lineage = LineageTable{};
}

uint32_t LifeEventTick(const World& world) {
  return world.TickCount + (world.Live.inStep ? 1u : 0u);
}

void NoteLineageHatch(World& world, int n, int father, int mother) {
  LineageTable& lineage = world.Lineage;
  LineageEntry& e = lineage.bug[n];
  e.id = lineage.nextId++;
  e.origin = LifeEventTick(world);
  if (father <= 0 || mother <= 0) {
    e.mother = e.father = kNoParent;
    e.generation = 0;
  } else {
    const LineageEntry& f = lineage.bug[father];
    const LineageEntry& m = lineage.bug[mother];
    // Ids, not slot numbers: a parent's slot may later hold another bug.
    e.mother = m.id;
    e.father = f.id;
    // Parents of generations 2 and 5 give 6.
    e.generation = (f.generation > m.generation ? f.generation : m.generation) + 1;
  }
  const int diet = DietOf(world, n);
  ++lineage.ledger.births[diet];
  ++lineage.ledger.birthsSinceLine[diet];
}

void NoteLineageDeath(World& world, int n, DeathCause cause) {
  // Read from the slot's record, so the call must come before a newcomer's hatch clears it.
  const int diet = DietOf(world, n);
  ++world.Lineage.ledger.deaths[diet][static_cast<int>(cause)];
  ++world.Lineage.ledger.deathsSinceLine[diet];
}

void RootLivingBugs(World& world) {
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    LineageEntry& e = world.Lineage.bug[n];
    // Drops whatever the slot's entry held; the ledger counts no birth here.
    e = LineageEntry{};
    e.id = world.Lineage.nextId++;
    e.origin = world.TickCount;
  }
}
