// A plain reference of the simulation tick, for the differential test: every
// rule of the bug tick, hatching, the census, food regrowth, the actions and
// the movement step, in the order the rules give, one draw at a time through
// the generator's plain RandomInt, with no read-ahead and no fast path.  It
// works on the same world as the simulation (the test's, reached as the
// screens reach it, through ProgramWorld) and the view in Shell, and calls the
// same display seam, but none of the simulation's own operations: the test
// runs a tick with each from the same state and compares every byte.
#pragma once

#include <cstdint>

#include "program/random.h"
#include "program/shell_state.h"
#include "sim/census_state.h"
#include "sim/display_seam.h"
#include "sim/world.h"

namespace reference {

// What the reference saw happen, so that a test can tell that its world
// really reached the case it is meant to cover.
struct Events {
  int64_t draws = 0;
  int64_t rejectedDraws = 0;  // outputs that Lemire's method drew again
  int64_t hatches = 0;
  int64_t evictions = 0;
  int64_t noSlot = 0;              // a hatch that found no slot at all
  int64_t carnivoreShareRule = 0;  // the minimum-share rules that set the diet
  int64_t herbivoreShareRule = 0;
  int64_t deaths = 0;
  int64_t eggSteps = 0;                 // egg counter advances
  int64_t countedEggStepsAbove255 = 0;  // advances of counters that count in units of k
  int64_t trackedReleased = 0;
};
extern Events Seen;

// Random(n): uniform in 0..n-1, one draw.
int Random(int n);

// The genes and the quantities derived from them.
int STR(int n);
int CON(int n);
int DEX(int n);
int INT(int n);
int SPD(int n);
int VIS(int n);
int Gender(int n);  // 1 male
int DietOf(int n);
int MaxHp(int n);
int MaxEnergy(int n);
int HungerLevel(int n);
int Maturation(int n);
int Speed(int n);
int VisionRange(int n);
bool Adult(int n);
bool Live(int n);

// The egg counter is 8 bits wide.  For an incubation value up to 255 it
// counts egg steps one by one; above that it counts in units of
// k = ceil(incubation / 255) egg steps: it advances only on the egg steps
// where (TickCount div 16) mod k is 0, costs 16 k energy then, and the egg is
// fertile at ceil(incubation / k).
int EggUnit(int n);
bool EggFertile(int n);

// Grids and chains.
int TerrainAt(int cx, int cy);
uint8_t& FoodAt(int cx, int cy);
int FoodCapacity(int cx, int cy);
int CellHead(int cx, int cy);
void SetCellHead(int cx, int cy, int n);
void ChainInsert(int n);
void ChainRemove(int n);
void RebuildCellIndex();

// Distances and headings.
int ChebyshevDistance(int dx, int dy);
int DistanceBetween(int n, int t);  // offsets taken in 16 bits
int HeadingToward(int dx, int dy);
int HeadingAway(int dx, int dy);

// The working values of one bug's tick.
struct TickValues {
  int str = 0, con = 0, dex = 0, intel = 0, vision = 0, speed = 0;
  bool moved = false;
  int ox = 0, oy = 0;  // the start cell
};

void BugTick(int n);
void DamageBug(int n, int amount);
int FindNearestBug(int n);
void ActionStep(int n, TickValues& v);
void MovementStep(int n, TickValues& v);
void HatchBug(int father, int mother);  // first generation when either is 0 or below
void RunCensus();
void RegrowFood();

// The display seam, as the rules call it.
void DrawViewport();
void ServiceUserInterface();

// One pass of the main loop up to the pacing wait.
void RunSimulationTick();

}  // namespace reference
