// The generated 32 x 32 tiles and the wall strips of the viewport.
#pragma once

#include <vector>

#include "art/art.h"

constexpr int kTileSize = 32;

// Four land tiles in pixel values 32..48 (the viewport adds the terrain level
// 1..15, giving 33..63 of the earth ramp); never 0, because the offset draw
// leaves 0 out.  All variants share their border so any two join seamlessly.
std::vector<ArtImage> BuildLandTiles();
// Four rock tiles (loaded by the program but not drawn).
std::vector<ArtImage> BuildSpareTiles();
// Four water tiles in 29..31, fully opaque; the first is the one drawn.
std::vector<ArtImage> BuildWaterTiles();
// The world's edge: a horizontal stone strip 32 x 4 and a vertical one 4 x 32.
ArtImage BuildHorizontalWall();
ArtImage BuildVerticalWall();
