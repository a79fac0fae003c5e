// The viewport window: following and clamping, the terrain and bug passes,
// the marks of the tracked bug, the texts, overlay and pointer, the locator.
#include <gtest/gtest.h>

#include <cstring>

#include "files/resources.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "sim/simulation.h"

namespace {

// Fills the screen with a colour nothing draws, to see what a call touched.
void PaintScreen(HeadlessPlatform& p, int colour) {
  std::memset(p.screen, colour, 64000);
}

TEST_F(ScreensTest, ViewCentreIsClampedAtBothCornersAndCellTextRightAligned) {
  const struct {
    int centreX, centreY, viewX, viewY;
    const char* cellText;
    int cellTextX;
    const char* positionText;
  } cases[] = {
      {0, 0, 82, 82, "2, 2", 146, "82, 82"},
      {7999, 5759, 7917, 5677, "247, 177", 126, "7917, 5677"},
      {-300, 9000, 82, 5677, "2, 177", 136, "82, 5677"},
      {1000, 2000, 1000, 2000, "31, 62", 136, "1000, 2000"},
  };
  for (const auto& c : cases) {
    DrawViewport(c.centreX, c.centreY);
    EXPECT_EQ(Shell.ViewX, c.viewX);
    EXPECT_EQ(Shell.ViewY, c.viewY);
    EXPECT_EQ(TextAt(c.cellTextX, 5, 5, 10), c.cellText);
    EXPECT_EQ(TextAt(6, 159, 5, 10), c.positionText);
  }
}

TEST_F(ScreensTest, ViewportFollowsTheTrackedBugAndDropsADeadOne) {
  AddBug(9, 4000, 8000, kHerbivore);
  Shell.TrackedBug = 9;
  DrawViewport(82, 82);
  EXPECT_EQ(Shell.ViewX, 1000);
  EXPECT_EQ(Shell.ViewY, 2000);
  world.Bugs[9].hp = 0;
  DrawViewport(500, 600);
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Shell.ViewX, 500);
  EXPECT_EQ(Shell.ViewY, 600);
  Shell.TrackedBug = 4001;  // not a slot: counts as no bug
  DrawViewport(700, 800);
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Shell.ViewX, 700);
}

TEST_F(ScreensTest, ViewportDrawsNothingWhenGraphicsOffOrAnotherView) {
  AddBug(9, 4000, 8000, kHerbivore);
  Shell.TrackedBug = 9;
  for (int mode : {-1, 1, 2}) {
    Shell.GraphicsOn = mode >= 0;
    Shell.ViewMode = static_cast<uint8_t>(mode < 0 ? 0 : mode);
    PaintScreen(platform, 99);
    DrawViewport(0, 0);
    EXPECT_EQ(Shell.ViewX, 1000) << "still follows";
    EXPECT_EQ(Shell.ViewY, 2000);
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(platform.screen[i], 99) << "mode " << mode;
  }
}

TEST_F(ScreensTest, TerrainPassPicksVariantsLevelsFoodAndWalls) {
  // View (82, 82): cell (cx, cy) has its tile corner at screen (4 + 32 cx, 4 + 32 cy).
  SetLevel(1, 1, 1, 1, 3);
  world.TileVariation[1][1] = 2;           // variant (2 + 3) mod 4 = 1
  world.FoodMap[CellIndexOf(1, 1)] = 100;  // shade 6
  SetLevel(2, 1, 2, 1, 0);                 // water
  world.FoodMap[CellIndexOf(2, 1)] = 100;  // no food drawn on water
  world.TileVariation[3][1] = 14;          // level 1: variant 15 mod 4 = 3
  DrawViewport(82, 82);
  EXPECT_EQ(Pixel(4 + 32 + 5, 4 + 32 + 5), kLandBase + 1 + 3);
  EXPECT_EQ(Pixel(4 + 32 + 16, 4 + 32 + 16), kFoodMarkBase + 16 * 1 + 6);
  EXPECT_EQ(Pixel(4 + 64 + 16, 4 + 32 + 16), kWaterPixel);
  EXPECT_EQ(Pixel(4 + 96 + 5, 4 + 32 + 5), kLandBase + 3 + 1);
  // Column 0 and row 0 walls at the cell's left and top edges.
  EXPECT_EQ(Pixel(5, 40), kWallVPixel);
  EXPECT_EQ(Pixel(40, 7), kWallHPixel);
  EXPECT_EQ(Pixel(40, 8), kLandBase + (world.TileVariation[1][0] + 1) % 4 + 1);

  // Far corner: L = 7835, T = 5595; cell 249's tile starts at x = 4 - 27 + 160.
  DrawViewport(7999, 5759);
  const int sx = 4 - 7835 % 32 + 32 * 5;
  const int sy = 4 - 5595 % 32 + 32 * 5;
  EXPECT_EQ(Pixel(sx + 28, 100), kWallVPixel);
  EXPECT_NE(Pixel(sx + 27, 100), kWallVPixel);
  EXPECT_EQ(Pixel(100, sy + 28), kWallHPixel);
  EXPECT_NE(Pixel(100, sy + 27), kWallHPixel);
}

TEST_F(ScreensTest, BugsAreDrawnFromFivePixelsOutsideTheWindowAndNoFurther) {
  // Centre (1000, 1000): L = T = 918.  A bug's sprite corner is
  // (x - 22) div 4 - L + 4, so a world pixel 6 left of the window still
  // reaches screen column 4 if it were drawn.
  const int L = 918;
  const struct {
    int x, y;  // position units
    int screenX, screenY;
    bool drawn;
  } cases[] = {
      {4 * (L - 5) + 3, 4 * 1000, 4, 1000 - L + 4, true},
      {4 * (L - 6) + 3, 4 * 1000, 4, 1000 - L + 4, false},
      {4 * 1000, 4 * (L - 5) + 3, 1000 - L + 4, 4, true},
      {4 * 1000, 4 * (L - 6) + 3, 1000 - L + 4, 4, false},
      {4 * (L + 169), 4 * 1000, 167, 1000 - L + 4, true},
      {4 * 1000, 4 * (L + 169), 1000 - L + 4, 167, true},
  };
  for (const auto& c : cases) {
    ResetWorld(world);
    SetLevel(0, 0, kWorldWidth - 1, kWorldHeight - 1, 1);
    AddBug(1, c.x, c.y, kHerbivore);
    DrawViewport(1000, 1000);
    EXPECT_EQ(Pixel(c.screenX, c.screenY) == kBugBody, c.drawn) << c.x << ", " << c.y;
  }
}

TEST_F(ScreensTest, LaterChainMemberIsOnTopAndSpritesAreTintedBySet) {
  AddBug(3, 4000, 4000, kCarnivore, true, 5, 10);  // ends up later in the chain
  AddBug(7, 4000, 4000, kHerbivore, false, 2, 0);
  const int sx = (4000 - 22) / 4 - 918 + 4;
  DrawViewport(1000, 1000);
  EXPECT_EQ(Pixel(sx, sx), SpriteSetMark(7));  // carnivore male
  EXPECT_EQ(Pixel(sx + 1, sx), SpriteHeadingMark(5));
  EXPECT_EQ(Pixel(sx + 5, sx + 5), (kBugBody + 10) % 256);  // body shifted by the tint
  world.Bugs[3].hp = 0;
  DrawViewport(1000, 1000);
  EXPECT_EQ(Pixel(sx, sx), SpriteSetMark(0));
  EXPECT_EQ(Pixel(sx + 1, sx), SpriteHeadingMark(2));
}

TEST_F(ScreensTest, SpriteSetsByDietAndGender) {
  const struct {
    int diet;
    bool male;
    int set;
  } cases[] = {{kHerbivore, false, 0}, {kAbnormal, false, 1}, {kOmnivore, false, 2},
               {kCarnivore, false, 3}, {kHerbivore, true, 4}, {kCarnivore, true, 7}};
  for (const auto& c : cases) {
    AddBug(1, 4000, 4000, c.diet, c.male);
    EXPECT_EQ(BugSpriteSet(1), c.set);
    ChainRemove(world, 1);
  }
}

TEST_F(ScreensTest, TrackedBugHasCornerMarksAndItsTargetABoxInTheActionColour) {
  // Tracked bug at world pixel (1000, 1000): the view centres on it.
  const int tracked = AddBug(1, 4000, 4000, kHerbivore);
  const int target = AddBug(2, 4000 + 160, 4000, kCarnivore);
  world.BugExt[tracked].target = static_cast<int16_t>(target);
  const int sx = (4000 - 22) / 4 - 918 + 4;
  const int tx = sx + 40;
  const struct {
    int action, colour;
  } cases[] = {{kAttacking, 12}, {kDefending, 13}, {kMating, 10},
               {kFleeing, 11},   {kForaging, 15},  {kResting, 15}};
  for (const auto& c : cases) {
    Shell.TrackedBug = static_cast<int16_t>(tracked);
    world.BugExt[tracked].action = static_cast<uint8_t>(c.action);
    DrawViewport(82, 82);
    for (int dx : {-2, 13}) {
      for (int dy : {-2, 13}) EXPECT_EQ(Pixel(sx + dx, sx + dy), 14);
    }
    EXPECT_EQ(Pixel(tx - 1, sx - 1), c.colour) << "action " << c.action;
    EXPECT_EQ(Pixel(tx + 12, sx + 12), c.colour);
    EXPECT_EQ(Pixel(tx + 12, sx + 5), c.colour);
    EXPECT_NE(Pixel(tx - 2, sx - 2), 14) << "the target has no corner marks";
  }
  Shell.TrackedBug = 0;
  DrawViewport(1000, 1000);
  EXPECT_NE(Pixel(sx - 2, sx - 2), 14);
  EXPECT_NE(Pixel(tx - 1, sx - 1), 12);
  EXPECT_NE(Pixel(tx - 1, sx - 1), 15);
}

TEST_F(ScreensTest, OverlayAndPointerAreDrawnAndOnlyTheWindowIsCopied) {
  Images.PointerImages[0].pixels.assign(1, 6);
  Plat().mouse.SetPosition(2 * 100, 60);
  PaintScreen(platform, 99);
  Shell.LocatorCellX = 2;  // the locator is current: it is not redrawn
  Shell.LocatorCellY = 2;
  DrawViewport(82, 82);
  EXPECT_EQ(Pixel(167, 167), kOverlayMark);
  EXPECT_EQ(Pixel(100, 60), 6);
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 200; ++y) {
      bool inWindow = x >= 4 && x <= 167 && y >= 4 && y <= 167;
      if (!inWindow) {
        ASSERT_EQ(Pixel(x, y), 99) << x << ", " << y;
      }
    }
  }
}

TEST_F(ScreensTest, LocatorMarksTheViewCellOnePixelPerTenCells) {
  DrawViewport(1000, 3000);  // cell (31, 93)
  EXPECT_EQ(Shell.LocatorCellX, 31);
  EXPECT_EQ(Shell.LocatorCellY, 93);
  EXPECT_EQ(Pixel(144 + 3, 180 + 9), 15);
  EXPECT_EQ(Pixel(144, 180), 33);
  EXPECT_EQ(Pixel(168, 197), 33);
  EXPECT_EQ(Pixel(169, 197), 0);
  // The same cell again: the box is left alone.
  PutPixelScreen(150, 190, 77);
  DrawViewport(1010, 3005);
  EXPECT_EQ(Pixel(150, 190), 77);
  // Another view: nothing drawn, nothing recorded.
  Shell.ViewMode = 1;
  Shell.ViewX = 5000;
  DrawLocator();
  EXPECT_EQ(Shell.LocatorCellX, 31);
  EXPECT_EQ(Pixel(150, 190), 77);
}

}  // namespace
