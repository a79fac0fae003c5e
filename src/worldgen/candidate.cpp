#include "worldgen/candidate.h"

#include <cstring>
#include <string>

#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "sim/simulation.h"
#include "text/format.h"
#include "worldgen/height_field.h"

namespace {

constexpr int kWaterTextX = 0;
constexpr int kPromptLineY = 191;

void SetPaletteEntry(int i, int red, int green, int blue) {
  Gfx.WorkingPalette[3 * i] = static_cast<uint8_t>(red);
  Gfx.WorkingPalette[3 * i + 1] = static_cast<uint8_t>(green);
  Gfx.WorkingPalette[3 * i + 2] = static_cast<uint8_t>(blue);
}

}  // namespace

int NearestHalfEven(int64_t numerator, int64_t denominator) {
  const int64_t quotient = numerator / denominator;
  const int64_t twiceRest = 2 * (numerator % denominator);
  if (twiceRest > denominator || (twiceRest == denominator && (quotient & 1) != 0)) {
    return static_cast<int>(quotient + 1);
  }
  return static_cast<int>(quotient);
}

void SetLandRamp() {
  // i / 255 x 30 + base, to the nearest integer: entry 1 is (25, 15, 5) and
  // entry 255 is (55, 45, 35).
  for (int i = 1; i <= 255; ++i) {
    SetPaletteEntry(i, NearestHalfEven(30 * i + 25 * 255, 255),
                    NearestHalfEven(30 * i + 15 * 255, 255),
                    NearestHalfEven(30 * i + 5 * 255, 255));
  }
  UploadPalette();
}

void DrawCandidate(World& world) {
  // Every height starts at 0, which the height field treats as not computed.
  ClearDevice();
  GenerateHeightField(world, 0, 0, kWorldWidth - 1, kWorldHeight - 1, ScreenMem(), kScreenWidth,
                      false, 2.0, false);
  CopyScreenToBack(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  // Only seen: the heights are read from the back buffer copy.
  SetColor(0);
  Rectangle(0, 0, kWorldWidth, kWorldHeight);
  SetColor(255);
  Rectangle(0, 0, kWorldWidth - 1, kWorldHeight - 1);
}

void ReadCandidateHeights(CandidateHeights* heights) {
  for (int x = 0; x < kWorldWidth; ++x)
    for (int y = 0; y < kWorldHeight; ++y)
      heights->h[CellIndexOf(x, y)] = static_cast<uint8_t>(GetPixelBack(x, y));
}

int WaterPercent(const CandidateHeights& heights, int seaLevel) {
  int water = 0;
  for (int i = 0; i < kCellCount; ++i) water += heights.h[i] <= seaLevel ? 1 : 0;
  return NearestHalfEven(static_cast<int64_t>(water) * 100, kCellCount);
}

FloodResult FloodCandidate(World& world, const CandidateHeights& heights, int waterTarget) {
  // Cells per height, so each level's count is a running sum.
  int perHeight[256] = {};
  for (int i = 0; i < kCellCount; ++i) ++perHeight[heights.h[i]];
  int water = perHeight[0] + perHeight[1];
  int level = 1;
  int percent = 0;
  do {
    ++level;
    water += perHeight[level];
    for (int i = 1; i <= level; ++i) SetPaletteEntry(i, 0, 0, 32);
    UploadPalette();
    percent = NearestHalfEven(static_cast<int64_t>(water) * 100, kCellCount);
    TextScreenOnBlack(kWaterTextX, kPromptLineY, "Water: " + ZeroPad(percent, 2) + "%", 255, 1);
    // The flood runs far faster than the display refreshes; each level is
    // shown, as the water rises.
    Plat().PresentNow();
  } while (percent < waterTarget && level < kHighestSeaLevel);
  world.SeaLevel = static_cast<int16_t>(level);
  return {level, percent};
}

bool WaterShareAcceptable(const FloodResult& flood, int waterTarget) {
  return flood.waterPercent >= waterTarget && flood.waterPercent <= kMostWaterPercent;
}

int TerrainLevelOf(int h, int seaLevel) {
  if (h <= seaLevel) return 0;
  return 1 + NearestHalfEven(static_cast<int64_t>(h - seaLevel) * 14, 255 - seaLevel);
}

void StoreCandidateWorld(World& world, const CandidateHeights& heights, int seaLevel) {
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      const int i = CellIndexOf(x, y);
      world.AltMap[i] = static_cast<uint8_t>(TerrainLevelOf(heights.h[i], seaLevel) * 16);
      world.BugMap[i] = 0;
    }
  }
  // A second pass: the capacity depends on the level just stored.
  for (int x = 0; x < kWorldWidth; ++x)
    for (int y = 0; y < kWorldHeight; ++y)
      world.FoodMap[CellIndexOf(x, y)] = FoodCapacity(world, x, y);
}
