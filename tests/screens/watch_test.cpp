// The Watch-mode plot and the screens that the view set-up draws.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/gfx_state.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "sim/simulation.h"

namespace {

constexpr int kTotal = 4;  // the all-bugs series, drawn last in colour 10

TEST_F(ScreensTest, WatchGraphRowsAndJoinedSegments) {
  uint16_t* total = world.Census.PopHistoryLinear[kTotal];
  total[0] = 4000;  // row 131 - 125 = 6
  total[1] = 31;    // row 131
  total[2] = 1000;  // row 100
  total[3] = 1000;
  for (int q = 4; q < 256; ++q) total[q] = 1000;
  DrawWatchGraph();
  EXPECT_EQ(Pixel(287, 6), 10);
  EXPECT_EQ(Pixel(287, 7), 16);
  // The newer neighbour is higher: the column climbs from its own row to one
  // row short of the neighbour's.
  for (int y = 7; y <= 131; ++y) EXPECT_EQ(Pixel(286, y), 10) << y;
  EXPECT_EQ(Pixel(286, 6), 17);  // the 4000 grid row, not the line
  // The newer neighbour is lower: from the neighbour's row + 1 down to its own.
  for (int y = 100; y <= 130; ++y) EXPECT_EQ(Pixel(285, y), 10) << y;
  EXPECT_EQ(Pixel(285, 99), 16);
  EXPECT_EQ(Pixel(285, 131), 14);  // the empty Omnivore series, drawn before the total
  // A constant run is one pixel per column.
  EXPECT_EQ(Pixel(284, 100), 10);
  EXPECT_EQ(Pixel(284, 99), 16);
  EXPECT_EQ(Pixel(284, 101), 16);
  EXPECT_EQ(Pixel(32, 100), 10);
}

TEST_F(ScreensTest, WatchGraphGridSeriesColoursAndTimeScale) {
  world.Census.PopHistoryLinear[1][200] = 2000;  // Herbivores, column 87, row 131 - 62
  world.Census.PopHistoryLog[2][200] = 3000;     // Carnivores, row 131 - 93
  world.Census.PopHistoryLinear[0][10] = 6000;   // limited to the top row
  DrawWatchGraph();
  EXPECT_EQ(Pixel(87, 69), 15);
  EXPECT_EQ(Pixel(86, 70), 15);  // the older, lower neighbour joins it
  EXPECT_EQ(Pixel(87, 38), 17);  // grid row (3000) with no Carnivore on this scale
  EXPECT_EQ(Pixel(277, 4), 8);
  EXPECT_EQ(Pixel(64, 50), 17);   // grid column
  EXPECT_EQ(Pixel(100, 69), 17);  // grid row of 2000
  EXPECT_EQ(Pixel(100, 50), 16);  // background
  EXPECT_EQ(Pixel(31, 50), 0);    // nothing outside the plot
  EXPECT_EQ(Pixel(288, 50), 0);
  Shell.WatchTimeScale = 1;
  DrawWatchGraph();
  EXPECT_EQ(Pixel(87, 38), 12);
  EXPECT_EQ(Pixel(86, 70), 12);
}

TEST_F(ScreensTest, WatchScreenLabelsFollowTheTimeScale) {
  Shell.ViewMode = 2;
  const struct {
    int scale;
    const char* labels[9];
  } cases[] = {
      {0, {"T-16h", "T-14h", "T-12h", "T-10h", "T-8h", "T-6h", "T-4h", "T-2h", "T-0"}},
      {1, {"T-8h", "T-4h", "T-2h", "T-1h", "T-28m", "T-13m", "T-5.6m", "T-1.9m", "T-0"}},
  };
  const int x[9] = {27, 59, 91, 123, 155, 187, 219, 251, 282};
  for (const auto& c : cases) {
    Shell.WatchTimeScale = static_cast<uint8_t>(c.scale);
    SetUpViewScreen();
    for (int k = 0; k < 9; ++k) EXPECT_EQ(TextAt(x[k], 137, 4, 10), c.labels[k]);
    EXPECT_EQ(TextAt(100, 40, 9, 10), "Synchronizing");
    EXPECT_EQ(TextAt(80, 165, 5, 10), "[Press \"S\" to toggle time-scale]");
    EXPECT_EQ(TextAt(2, 4, 4, 10), "4000 -");
    EXPECT_EQ(TextAt(293, 67, 4, 10), "- 2000");
    EXPECT_EQ(TextAt(2, 129, 4, 10), "0000 -");
    EXPECT_EQ(Register(16), (std::array<int, 3>{0, 0, 16}));
    EXPECT_EQ(Register(17), (std::array<int, 3>{0, 0, 25}));
    EXPECT_EQ(Register(18), (std::array<int, 3>{18, 4, 45}));  // the rest is the default
    EXPECT_EQ(Pixel(200, 100), 16);                            // the blank plot field
  }
}

TEST_F(ScreensTest, GraphicsOffScreenIsTheSameInEveryView) {
  Shell.GraphicsOn = false;
  for (int mode = 0; mode <= 2; ++mode) {
    Shell.ViewMode = static_cast<uint8_t>(mode);
    std::memset(platform.screen, 99, 64000);
    SetUpViewScreen();
    EXPECT_EQ(TextAt(78, 30, 9, 10), "Simulation Running");
    EXPECT_EQ(TextAt(89, 155, 5, 10), "Press \"G\" to toggle graphics");
    EXPECT_EQ(Pixel(122, 77), 3);
    EXPECT_EQ(Pixel(125, 80), 3);
    int drawn = 0;
    for (int i = 0; i < 64000; ++i) drawn += platform.screen[i] != 0;
    // The 4 x 4 logo and the texts' pixels, nothing else.
    EXPECT_LE(drawn, 16 + 8 * 47) << "mode " << mode;
    EXPECT_EQ(Pixel(4, 4), 0);
    EXPECT_EQ(Pixel(200, 100), 0);
  }
}

TEST_F(ScreensTest, ViewportScreenFramesTheWindowAndShowsTrackingOff) {
  Shell.TrackedBug = 0;
  SetUpViewScreen();
  EXPECT_EQ(Pixel(0, 0), 27);  // outermost bevel's corner
  EXPECT_EQ(Pixel(1, 50), 26);
  EXPECT_EQ(Pixel(3, 171 - 3), 24);
  EXPECT_EQ(Pixel(100, 100), 1);  // the window before the first frame
  EXPECT_EQ(Pixel(137, 185), 15);
  EXPECT_EQ(Pixel(138, 185), 7);
  EXPECT_EQ(Pixel(139, 185), 8);
  EXPECT_EQ(Pixel(175, 100), 7);  // raised panel
  EXPECT_EQ(TextAt(210, 80, 9, 10), "Tracking");
  EXPECT_EQ(TextAt(233, 100, 9, 10), "Off");
  EXPECT_EQ(platform.mouse.xMin(), 8);
  EXPECT_EQ(platform.mouse.xMax(), 332);
  EXPECT_EQ(platform.mouse.yMin(), 4);
  EXPECT_EQ(platform.mouse.yMax(), 166);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(platform.colourRegisters[i], Gfx.DefaultPalette[i]);
}

TEST_F(ScreensTest, ViewSetUpMakesEveryShownCountStale) {
  AddBug(1, 4000, 4000, kHerbivore);
  AddBug(2, 5000, 4000, kCarnivore);
  Shell.ViewMode = 2;  // no census is run in Watch mode
  world.Census.Population = 2;
  world.Census.PopMax = 9;
  world.Census.PopHerb = 1;
  world.Census.PopCarn = 1;
  SetUpViewScreen();
  EXPECT_EQ(world.Census.ShownCounts[kShownTotal], 1);
  EXPECT_EQ(world.Census.ShownCounts[kShownMax], 8);
  EXPECT_EQ(world.Census.ShownCounts[kShownCarn], 0);
  EXPECT_EQ(world.Census.ShownCounts[kShownHerb], 0);
  EXPECT_EQ(world.Census.ShownCounts[kShownOmni], -1);
  EXPECT_EQ(world.Census.ShownCounts[kShownAbno], -1);
}

TEST_F(ScreensTest, ViewportReturnRedrawsTheLocatorEvenInTheSameCell) {
  DrawViewport(1000, 1000);
  Shell.ViewMode = 2;
  SetUpViewScreen();
  Shell.ViewMode = 0;
  SetUpViewScreen();
  EXPECT_EQ(Pixel(144, 180), 0);  // cleared with the screen
  DrawViewport(Shell.ViewX, Shell.ViewY);
  EXPECT_EQ(Pixel(144, 180), 33);
  EXPECT_EQ(Pixel(144 + 3, 180 + 3), 15);
}

TEST_F(ScreensTest, LiveMapScreenUsesTheMapPalette) {
  Shell.ViewMode = 1;
  SetLevel(0, 0, 0, 0, 0);
  AddBug(1, 5 * 128 + 5, 6 * 128 + 5, kOmnivore);
  SetUpViewScreen();
  EXPECT_EQ(Pixel(0, 0), 1);
  EXPECT_EQ(Pixel(5, 6), 14);
  EXPECT_EQ(Pixel(6, 6), 16);
  EXPECT_EQ(Register(16), (std::array<int, 3>{26, 16, 6}));
  EXPECT_EQ(Register(15), (std::array<int, 3>{15, 3, 48}));
}

}  // namespace
