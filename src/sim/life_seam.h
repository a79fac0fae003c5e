// Births and deaths, for whoever follows a run's lives (the experiment's
// lineage and tree).  The simulation calls through this table at each hatch,
// death and eviction; with nothing installed each call is one predictable
// test.  An entry may only read the world: it runs in the middle of a tick.
#pragma once

#include "sim/world.h"

struct SimLifeEvents {
  // Slot n has just been hatched into; its lineage entry is filled in.
  void (*hatched)(const World& world, int n) = nullptr;
  // Slot n's bug has just died or been evicted; its records and lineage
  // entry still describe it.
  void (*died)(const World& world, int n, DeathCause cause) = nullptr;
};

extern SimLifeEvents LifeEvents;

void ResetLifeEvents();
