// A new world: the state a new simulation starts from, candidate terrains
// offered to the user until one is accepted, then the first 500 bugs.
#pragma once

#include <cstdint>

#include "sim/world.h"

// What the last candidate of GenerateWorld was measured at (for the record of
// a generated world and for tests).
struct WorldGenState {
  int16_t WaterTarget = 0;   // least water share the flood had to reach, 5..15
  int16_t WaterPercent = 0;  // water share the flood stopped at
  int32_t Candidates = 0;    // candidates drawn by the last GenerateWorld
};

extern WorldGenState WorldGen;

void ResetWorldGenState();

// Creates a new world and returns once the user has accepted a map and the
// first bugs exist.  A quit request (window closed, SIGINT) while a candidate
// is offered ends the program with code 0 and nothing saved.
void GenerateWorld(World& world);

// The pieces of GenerateWorld, in the order it runs them.
void ResetNewWorldState(World& world);  // the clock, the census and the parameters
// " - Map Complete, Keep this one? (Y/N) ": true for Y, y or Enter.
bool AskKeepCandidate();
// Every bug slot 1..4000 emptied, with a random heading and tint.
void EmptyBugSlots(World& world);
