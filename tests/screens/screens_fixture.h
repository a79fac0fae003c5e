// A small world for the screens' tests: the headless platform, every
// subsystem reset, fixture images whose pixels tell which record and variant
// was drawn, and fonts whose glyphs spell their character code down the first
// column, so a test can read back the texts on the screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gfx/blitter.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "support/own_world.h"

// Fixture image pixel values.
constexpr int kLandBase = 32;      // land tile v is all kLandBase + v (then + level)
constexpr int kWaterPixel = 30;    // the water tile
constexpr int kFoodMarkBase = 40;  // food sprite k: one pixel kFoodMarkBase + k at (16, 16)
constexpr int kWallHPixel = 22;    // horizontal wall strip 32 x 4
constexpr int kWallVPixel = 23;    // vertical wall strip 4 x 32
constexpr int kBugBody = 253;      // bug sprite body, tinted when drawn
constexpr int kOverlayMark = 9;    // viewport overlay: its bottom-right pixel only

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  int Pixel(int x, int y) const { return platform.screen[x + 320 * y]; }
  int BackPixel(int x, int y) const { return Gfx.BackBuffer[x + 320 * y]; }
  // The text in `colour` whose first character cell is at (x, y), in a font
  // of the given advance, read up to the first empty cell.
  std::string TextAt(int x, int y, int advance, int colour) const;
  // Colour of the fixture palette entry's (red, green, blue).
  std::array<int, 3> Register(int entry) const;

  // A live bug in a cell chain.  Returns the slot.
  int AddBug(int slot, int posX, int posY, int diet, bool male = false, int heading = 0,
             int tint = 0);
  // Terrain level for a rectangle of cells (inclusive), food left as is.
  void SetLevel(int cx1, int cy1, int cx2, int cy2, int level);

  HeadlessPlatform platform;
  OwnWorld own;
  World& world = *own.store;
  std::array<FontBlock, 4> fonts{};
};

// Bug sprites carry 1 + set at (0, 0) and 1 + heading at (1, 0).
inline int SpriteSetMark(int set) {
  return 1 + set;
}
inline int SpriteHeadingMark(int heading) {
  return 1 + heading;
}
