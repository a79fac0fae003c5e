// Map mode and the live map: cell colours, the land palette, the two pictures
// and the single-cell repaint the movement step uses.
#include <gtest/gtest.h>

#include "gfx/gfx_state.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "sim/simulation.h"

namespace {

void SetFood(World& world, int cx, int cy, int food) {
  world.FoodMap[CellIndexOf(cx, cy)] = static_cast<uint8_t>(food);
}

int CellPos(int cell) {
  return cell * 128 + 64;
}

TEST_F(ScreensTest, FoodShadeStepsEverySixteenUnitsAndStopsAtFifteen) {
  const struct {
    int food, shade;
  } cases[] = {{0, 0},    {11, 0},   {12, 1},   {27, 1},  {28, 2},
               {235, 14}, {236, 15}, {252, 15}, {255, 15}};
  for (const auto& c : cases) {
    SetFood(world, 10, 10, c.food);
    EXPECT_EQ(FoodShade(10, 10), c.shade) << "food " << c.food;
  }
  SetLevel(10, 10, 10, 10, 15);
  SetFood(world, 10, 10, 255);
  EXPECT_EQ(TerrainCellColour(10, 10), 255);
}

TEST_F(ScreensTest, MapPaletteShadesLandByLevelAndFoodAndLeavesTheLowSixteen) {
  const Palette before = Gfx.WorkingPalette;
  BuildMapPalette();
  // Bases by level (food shade 0): halves go to the even neighbour (35.5 -> 36, 18.5 -> 18).
  const int red[15] = {26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41};
  const int green[15] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31};
  const int blue[15] = {6, 7, 8, 9, 10, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18};
  for (int level = 1; level <= 15; ++level) {
    EXPECT_EQ(Register(level * 16),
              (std::array<int, 3>{red[level - 1], green[level - 1], blue[level - 1]}))
        << "level " << level;
  }
  EXPECT_EQ(Register(255), (std::array<int, 3>{34, 38, 11}));
  EXPECT_EQ(Register(16 + 14), (std::array<int, 3>{19, 23, 0}));  // blue stops at 0
  for (int i = 0; i < 16 * 3; ++i) EXPECT_EQ(Gfx.WorkingPalette[i], before[i]) << i;
}

TEST_F(ScreensTest, MapTerrainShowsWaterAndShadedLand) {
  SetLevel(3, 4, 3, 4, 0);
  SetLevel(5, 6, 5, 6, 3);
  SetFood(world, 5, 6, 100);
  AddBug(1, CellPos(3), CellPos(4), kHerbivore);  // on water: only map mode's bug pass shows it
  DrawMapTerrain();
  EXPECT_EQ(Pixel(3, 4), 1);
  EXPECT_EQ(Pixel(5, 6), 3 * 16 + 6);
  EXPECT_EQ(Pixel(0, 0), 16);
  DrawMapBugs();
  EXPECT_EQ(Pixel(3, 4), 15);
  DrawLiveMap();
  EXPECT_EQ(Pixel(3, 4), 1);
}

TEST_F(ScreensTest, TwoBugsInACellMapShowsHighestSlotLiveMapTheFirstInChain) {
  AddBug(10, CellPos(20), CellPos(30), kHerbivore);
  AddBug(5, CellPos(20), CellPos(30), kCarnivore);  // inserted last: first in the chain
  DrawMapTerrain();
  DrawMapBugs();
  EXPECT_EQ(Pixel(20, 30), 15);
  DrawLiveMap();
  EXPECT_EQ(Pixel(20, 30), 12);
}

TEST_F(ScreensTest, LiveMapPassesOverDeadAndStrayChainMembers) {
  SetFood(world, 40, 40, 30);
  AddBug(1, CellPos(40), CellPos(40), kOmnivore);
  AddBug(2, CellPos(40), CellPos(40), kCarnivore);
  AddBug(3, CellPos(40), CellPos(40), kAbnormal);
  world.Bugs[3].hp = 0;           // dead, head of the chain
  world.Bugs[2].x = CellPos(41);  // moved on without its chain being updated
  EXPECT_EQ(LiveMapCellColour(40, 40), 14);
  world.Bugs[1].hp = 0;
  EXPECT_EQ(LiveMapCellColour(40, 40), 1 * 16 + 2);
  // A chain that loops back on itself ends the walk instead of hanging it.
  world.BugExt[1].chainNext = 3;
  EXPECT_EQ(LiveMapCellColour(40, 40), 1 * 16 + 2);
  // A link outside the table ends the chain.
  world.BugExt[3].chainNext = 4001;
  EXPECT_EQ(LiveMapCellColour(40, 40), 1 * 16 + 2);
}

TEST_F(ScreensTest, MapModeDrawsCountsTerrainAndBugsWhenShown) {
  world.Census.PopHerb = 7;
  world.Census.PopCarn = 4000;
  world.Census.PopOmni = 0;
  world.Census.PopAbno = 123;
  for (int i = 0; i < 6; ++i) world.Census.ShownCounts[i] = 55;
  AddBug(1, CellPos(100), CellPos(50), kCarnivore);
  for (bool shown : {true, false}) {
    Shell.CrittersShown = shown;
    platform.screen[100 + 320 * 190] = 77;
    DrawMapMode();
    EXPECT_EQ(Pixel(100, 190), 0) << "screen cleared";
    EXPECT_EQ(TextAt(0, 182, 5, 15), "Herb: 0007");
    EXPECT_EQ(TextAt(65, 182, 5, 12), "Carn: 4000");
    EXPECT_EQ(TextAt(130, 182, 5, 14), "Omni: 0000");
    EXPECT_EQ(TextAt(200, 182, 5, 8), "Abno: 0123");
    EXPECT_EQ(Pixel(100, 50), shown ? 12 : 16);
    EXPECT_EQ(Register(16), (std::array<int, 3>{26, 16, 6}));
  }
  EXPECT_EQ(world.Census.ShownCounts[kShownTotal], 0);
  EXPECT_EQ(world.Census.ShownCounts[kShownCarn], 0);
  EXPECT_EQ(world.Census.ShownCounts[kShownHerb], 55);
}

TEST_F(ScreensTest, InstalledRepaintSetsOneLiveMapPixel) {
  InstallScreens();
  ASSERT_NE(Display.repaintLiveMapCell, nullptr);
  AddBug(1, CellPos(7), CellPos(8), kOmnivore);
  Display.repaintLiveMapCell(7, 8);
  EXPECT_EQ(Pixel(7, 8), 14);
  EXPECT_EQ(Pixel(8, 8), 0);
  world.Bugs[1].hp = 0;
  Display.repaintLiveMapCell(7, 8);
  EXPECT_EQ(Pixel(7, 8), 16);
}

}  // namespace
