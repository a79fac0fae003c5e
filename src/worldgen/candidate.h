// One candidate terrain of map generation: drawn on the screen as a fractal
// height field, read back from the back buffer, flooded from below until
// enough of it is water, and turned into terrain levels and food.
#pragma once

#include <cstdint>

#include "sim/world.h"

// Candidate heights, one byte per cell, column by column like the world
// grids (index x * 180 + y).
struct CandidateHeights {
  uint8_t h[kCellCount];
};

// The highest sea level the flood tests.
constexpr int kHighestSeaLevel = 193;
// The most water a candidate may have, in percent.
constexpr int kMostWaterPercent = 20;

// Integer nearest to numerator / denominator (denominator > 0, numerator >= 0),
// halves to even, computed exactly.
int NearestHalfEven(int64_t numerator, int64_t denominator);

// Palette entries 1..255 of WorkingPalette become the brown land ramp; entry 0
// keeps its colour.  Uploads the palette.
void SetLandRamp();

// Clears the screen, draws the field into its top-left 250 x 180 pixels,
// copies the screen to the back buffer and outlines the candidate.
void DrawCandidate(World& world);

// The candidate's heights as the back buffer holds them.
void ReadCandidateHeights(CandidateHeights* heights);

// Share of the world's cells at or below seaLevel, in whole percent.
int WaterPercent(const CandidateHeights& heights, int seaLevel);

struct FloodResult {
  int seaLevel;
  int waterPercent;
};

// Raises the sea from level 2 until the water share reaches waterTarget or the
// level passes 192, showing each level (palette and the "Water: " line).
// Leaves the final level in world.SeaLevel.
FloodResult FloodCandidate(World& world, const CandidateHeights& heights, int waterTarget);

// A flooded candidate is offered only with waterTarget..20 percent of water.
bool WaterShareAcceptable(const FloodResult& flood, int waterTarget);

// Terrain level 0..15 of a cell of height h: 0 (water) up to seaLevel, then
// 1..15 spread over the heights above it.
int TerrainLevelOf(int h, int seaLevel);

// AltMap (levels, no chain heads) and BugMap (empty) from the heights, then
// FoodMap at every cell's capacity.
void StoreCandidateWorld(World& world, const CandidateHeights& heights, int seaLevel);
