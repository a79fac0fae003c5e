// A small world built without world generation, for tests, benchmarks and
// long runs: a terrain from a level function or a byte grid, food at its
// ceiling, empty bug slots, first-generation bugs, ticks.
#pragma once

#include <cstdint>
#include <functional>

#include "sim/world.h"

// Terrain level 0..15 of a cell.
using TerrainFunction = std::function<int(int cx, int cy)>;

// A deterministic rolling landscape: levels 1..15 with lakes (level 0)
// covering about 5 to 20 % of the world, the same for the same seed.
int SandboxTerrainLevel(int cx, int cy, uint32_t seed);

// Resets the simulation and census state, lays the terrain (chain heads 0),
// puts every land cell's food at its ceiling and sets TickCount and
// TrackedBug to 0.  Graphics are switched off, so nothing draws.
void BuildSandboxWorld(World& world, const TerrainFunction& levelAt);
void BuildSandboxWorld(World& world, const uint8_t levels[]);  // 45000 levels, index x * 180 + y

// Hatches count first-generation bugs (each hatch runs the census).
void HatchFirstBugs(World& world, int count);

// Runs count ticks of the main loop's simulation part.
void RunSandboxTicks(World& world, int count);
