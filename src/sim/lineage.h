// The world's lineage (World::Lineage, sim/world.h): ids in hatching order,
// parents, generations, hatching ticks, and the births and deaths by diet.
#pragma once

#include <cstdint>

#include "sim/world.h"

void ResetLineage(World& world);

// The tick a birth or death belongs to: inside a tick, the one being made
// (TickCount + 1 once the pass ends), otherwise the current one (a new
// world's first generation hatches at tick 0).
uint32_t LifeEventTick(const World& world);

// Slot n has just been hatched into (parents 0 or below for a first
// generation bug) / its bug has left the table.
void NoteLineageHatch(World& world, int n, int father, int mother);
void NoteLineageDeath(World& world, int n, DeathCause cause);

// Every live bug becomes a root, numbered in slot order from nextId, hatched
// now as far as the record knows: for a world whose save held no lineage.
void RootLivingBugs(World& world);
