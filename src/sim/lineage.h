// Who each live bug is: a number unique in the world's history, given in
// hatching order, its parents' numbers, its generation and the tick it
// hatched; and how many bugs of each diet hatched and died.  Kept beside the
// bug table, never in its records, whose bytes are the saved layout.  The
// hatch fills a slot's entry; nothing in a tick reads it.
#pragma once

#include <cstdint>

#include "sim/world.h"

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

// Births and deaths by Diet code: over the world's life, and since the
// statistics last took them.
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

extern LineageTable Lineage;

void ResetLineage();

// The tick a birth or death belongs to: inside a tick, the one being made
// (TickCount + 1 once the pass ends), otherwise the current one (a new
// world's first generation hatches at tick 0).
uint32_t LifeEventTick();

// Slot n has just been hatched into (parents 0 or below for a first
// generation bug) / its bug has left the table.
void NoteLineageHatch(int n, int father, int mother);
void NoteLineageDeath(int n, DeathCause cause);

// Every live bug becomes a root, numbered in slot order from nextId, hatched
// now as far as the record knows: for a world whose save held no lineage.
void RootLivingBugs();
