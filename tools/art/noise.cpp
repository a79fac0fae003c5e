/*
 * Blends hashed values at lattice corners into smooth noise, then sums it over shrinking cells for
 * tile textures. Wrapping the lattice indices before hashing is what makes opposite tile edges
 * meet.
 */
#include "art/noise.h"

#include "art/art_rng.h"

namespace {

double LatticeValue(uint32_t seed, int i, int j, int period) {
  // The second modulo brings negative indices into range: with period 4, -1 becomes 3.
  i = ((i % period) + period) % period;
  j = ((j % period) + period) % period;
  return (ArtHash(seed, i, j) & 0xFFFF) / 32767.5 - 1.0;
}

double Smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

double PeriodicNoise(uint32_t seed, int x, int y, int cellSize, int period) {
  int i = x / cellSize, j = y / cellSize;
  double fx = Smooth(((x % cellSize) + 0.5) / cellSize);
  double fy = Smooth(((y % cellSize) + 0.5) / cellSize);
  double a = LatticeValue(seed, i, j, period), b = LatticeValue(seed, i + 1, j, period);
  double c = LatticeValue(seed, i, j + 1, period), d = LatticeValue(seed, i + 1, j + 1, period);
  double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

double TileNoise(uint32_t seed, int x, int y, int tileSize) {
  double sum = 0.0, weight = 0.5, total = 0.0;
  for (int cell = tileSize / 2; cell >= 2; cell /= 2) {
    // The period shrinks with the cell so that each octave spans exactly one tile: size 16 gives
    // cells 8, 4, 2 with periods 2, 4, 8.
    sum += weight * PeriodicNoise(seed + static_cast<uint32_t>(cell), x, y, cell, tileSize / cell);
    total += weight;
    weight *= 0.55;
  }
  return sum / total;
}

double DitherThreshold(int x, int y) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}
