// Periodic value noise for seamless textures: the lattice repeats every
// `period` cells, so a tile whose size is a multiple of period * cellSize
// joins its neighbours without a seam.
#pragma once

#include <cstdint>

// Smooth noise in -1..1 at pixel (x, y) for lattice cells of `cellSize`
// pixels repeating every `period` cells.
double PeriodicNoise(uint32_t seed, int x, int y, int cellSize, int period);

// Sum of octaves (cell sizes 16, 8, 4, 2 for a 32-pixel tile), weights
// halving, result in about -1..1.
double TileNoise(uint32_t seed, int x, int y, int tileSize);

// A 4 x 4 ordered-dither threshold in 0..1 for pixel (x, y).
double DitherThreshold(int x, int y);
