#include "sim/lineage.h"

#include "program/shell_state.h"
#include "sim/life_seam.h"

LineageTable Lineage;
SimLifeEvents LifeEvents;

void ResetLineage() {
  Lineage = LineageTable{};
}

void ResetLifeEvents() {
  LifeEvents = SimLifeEvents{};
}

uint32_t LifeEventTick() {
  return Shell.TickCount + (Live.inStep ? 1u : 0u);
}

void NoteLineageHatch(int n, int father, int mother) {
  LineageEntry& e = Lineage.bug[n];
  e.id = Lineage.nextId++;
  e.origin = LifeEventTick();
  if (father <= 0 || mother <= 0) {
    e.mother = e.father = kNoParent;
    e.generation = 0;
  } else {
    const LineageEntry& f = Lineage.bug[father];
    const LineageEntry& m = Lineage.bug[mother];
    e.mother = m.id;
    e.father = f.id;
    e.generation = (f.generation > m.generation ? f.generation : m.generation) + 1;
  }
  const int diet = DietOf(n);
  ++Lineage.ledger.births[diet];
  ++Lineage.ledger.birthsSinceLine[diet];
}

void NoteLineageDeath(int n, DeathCause cause) {
  const int diet = DietOf(n);
  ++Lineage.ledger.deaths[diet][static_cast<int>(cause)];
  ++Lineage.ledger.deathsSinceLine[diet];
}

void RootLivingBugs() {
  const uint32_t now = Shell.TickCount;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (Sim.Bugs[n].hp == 0) continue;
    LineageEntry& e = Lineage.bug[n];
    e = LineageEntry{};
    e.id = Lineage.nextId++;
    e.origin = now;
  }
}
