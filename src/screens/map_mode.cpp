// The whole world at one pixel per cell: the map-mode picture (terrain, then
// every live bug, and the per-diet counts below) and the real-time live map
// (each cell its first live occupant's colour or its terrain colour).

#include <algorithm>
#include <cmath>

#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "sim/census_state.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

// Map colour of a live bug by diet code (Abnormal, Herbivore, Carnivore, Omnivore).
constexpr int kDietMapColour[4] = {8, 15, 12, 14};
constexpr int kWaterColour = 1;

// The land colour bases are taken to the nearest integer with halves to even
// (nearbyint in the default rounding mode): 35.5 gives 36, 18.5 gives 18.
int RoundHalfEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

void CopyMapToScreen() {
  CopyBackToScreen(0, 0, kWorldWidth - 1, kWorldHeight - 1);
}

}  // namespace

int FoodShade(int cx, int cy) {
  World& world = ProgramWorld();
  if (!CellInside(cx, cy)) return 0;
  return std::min(15, (world.FoodMap[CellIndexOf(cx, cy)] + 4) / 16);
}

int TerrainCellColour(int cx, int cy) {
  World& world = ProgramWorld();
  return TerrainAt(world, cx, cy) * 16 + FoodShade(cx, cy);
}

int DietMapColour(int bug) {
  World& world = ProgramWorld();
  return kDietMapColour[DietOf(world, bug)];
}

int LiveMapCellColour(int cx, int cy) {
  World& world = ProgramWorld();
  if (TerrainAt(world, cx, cy) == 0) return kWaterColour;
  // The chain walk is cut off after kChainWalkLimit members, as in the
  // viewport, so a damaged chain (a loop) cannot hang the redraw.
  int n = CellHead(world, cx, cy);
  for (int visited = 0; visited < kChainWalkLimit && ChainMemberValid(n); ++visited) {
    const BugRec& b = world.Bugs[n];
    if (b.hp > 0 && b.x / 128 == cx && b.y / 128 == cy) return DietMapColour(n);
    n = world.BugExt[n].chainNext;
  }
  return TerrainCellColour(cx, cy);
}

void BuildMapPalette() {
  for (int i = 16; i < 256; ++i) {
    int level = i / 16;
    int food = (i % 16) / 2;
    int red = RoundHalfEven(level * 1.05 + 25) - food;
    int green = RoundHalfEven(level * 1.05 + 15) + food;
    int blue = std::max(0, RoundHalfEven(level * 0.9 + 5) - food);
    Gfx.WorkingPalette[i * 3] = static_cast<uint8_t>(red);
    Gfx.WorkingPalette[i * 3 + 1] = static_cast<uint8_t>(green);
    Gfx.WorkingPalette[i * 3 + 2] = static_cast<uint8_t>(blue);
  }
  UploadPalette();
}

void DrawMapTerrain() {
  World& world = ProgramWorld();
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      PutPixelBack(x, y, TerrainAt(world, x, y) == 0 ? kWaterColour : TerrainCellColour(x, y));
    }
  }
  CopyMapToScreen();
}

void DrawMapBugs() {
  World& world = ProgramWorld();
  // Slot order: where live bugs share a cell the highest slot's colour stays.
  for (int n = 1; n <= kMaxBugs; ++n) {
    const BugRec& b = world.Bugs[n];
    if (b.hp > 0) PutPixelBack(b.x / 128, b.y / 128, DietMapColour(n));
  }
  CopyMapToScreen();
}

void DrawLiveMap() {
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) PutPixelBack(x, y, LiveMapCellColour(x, y));
  }
  CopyMapToScreen();
}

void DrawMapMode() {
  World& world = ProgramWorld();
  ClearDevice();
  ClearBackBuffer();
  TextScreen(0, 182, "Herb: " + ZeroPad(world.Census.PopHerb, 4), 15, 1);
  TextScreen(65, 182, "Carn: " + ZeroPad(world.Census.PopCarn, 4), 12, 1);
  TextScreen(130, 182, "Omni: " + ZeroPad(world.Census.PopOmni, 4), 14, 1);
  TextScreen(200, 182, "Abno: " + ZeroPad(world.Census.PopAbno, 4), 8, 1);
  // The counts line covered the panel's place: make the next census redraw it.
  world.Census.ShownCounts[kShownTotal] = 0;
  world.Census.ShownCounts[kShownCarn] = 0;
  BuildMapPalette();
  DrawMapTerrain();
  if (Shell.CrittersShown) DrawMapBugs();
}
