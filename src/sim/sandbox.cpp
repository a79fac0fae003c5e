/*
 * Lays terrain and food into a World and then steps it. The building overload that does the work
 * resets the world before its cell loop, so bugs are hatched after building, never before. That
 * reset leaves the random generator alone, so a repeatable run also needs world.Rng seeded by the
 * caller.
 */
#include "sim/sandbox.h"

#include <cmath>

#include "sim/simulation.h"

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Value noise on a lattice of the given spacing, smoothly interpolated, 0..1.
double Noise(int cx, int cy, int spacing, uint32_t seed) {
  // Coordinates must not be negative: % would then give a negative fraction and interpolate
  // outside the lattice square.
  const int gx = cx / spacing, gy = cy / spacing;
  const double fx = static_cast<double>(cx % spacing) / spacing;
  const double fy = static_cast<double>(cy % spacing) / spacing;
  auto corner = [&](int ix, int iy) {
    return static_cast<double>(Hash(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed) &
                               0xFFFF) /
           65535.0;
  };
  // The curve is flat at both ends, so neighbouring squares join without a crease; fx = 0.25 gives
  // 0.15625.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = corner(gx, gy) + (corner(gx + 1, gy) - corner(gx, gy)) * sx;
  const double bottom = corner(gx, gy + 1) + (corner(gx + 1, gy + 1) - corner(gx, gy + 1)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace

int SandboxTerrainLevel(int cx, int cy, uint32_t seed) {
  // The weights add up to 1, which keeps h within 0..1.
  const double h = 0.55 * Noise(cx, cy, 32, seed) + 0.3 * Noise(cx, cy, 12, seed + 1) +
                   0.15 * Noise(cx, cy, 5, seed + 2);
  // Roughly a tenth of the cells (5 to 20 % by seed) fall below the water line.
  if (h < 0.3) return 0;
  // h = 0.6 gives 1 + 7 = 8; h = 1 would give 18, hence the cap.
  const int level = 1 + static_cast<int>((h - 0.3) / 0.6 * 15);
  return level > 15 ? 15 : level;
}

void BuildSandboxWorld(World& world, const TerrainFunction& levelAt) {
  ResetWorld(world);
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    for (int cy = 0; cy < kWorldHeight; ++cy) {
      int level = levelAt(cx, cy);
      // Unclamped, level 16 shifted by 4 would be 256 and wrap to 0 in the byte.
      level = level < 0 ? 0 : (level > 15 ? 15 : level);
      const int i = CellIndexOf(cx, cy);
      world.AltMap[i] = static_cast<uint8_t>(level << 4);
      world.FoodMap[i] = FoodCapacityOfLevel(level);
    }
  }
}

void BuildSandboxWorld(World& world, const uint8_t levels[]) {
  BuildSandboxWorld(world, [levels](int cx, int cy) { return levels[CellIndexOf(cx, cy)]; });
}

void HatchFirstBugs(World& world, int count) {
  for (int i = 0; i < count; ++i) HatchBug(world, 0, 0);
}

void RunSandboxTicks(World& world, int count) {
  for (int i = 0; i < count; ++i) RunSimulationTick(world);
}
