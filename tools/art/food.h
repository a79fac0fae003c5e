// The 64 food overlays: four plant layouts (one per land-tile variant), each
// in 16 growth stages from a few bare sprouts (shade 0) to lush cover (15).
// Transparent (0) wherever there is no plant.
#pragma once

#include <vector>

#include "art/art.h"

constexpr int kFoodShades = 16;

// Record 16 * variant + shade.
std::vector<ArtImage> BuildFoodOverlays();
