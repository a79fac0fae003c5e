// The statistics panel: which lines it draws for which view, their texts,
// and that it remembers what it drew.
#include <cstring>

#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "sim/census_state.h"

namespace {

class StatisticsPanelTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    world.Census.Population = 37;
    world.Census.PopMax = 40;
    world.Census.PopHerb = 30;
    world.Census.PopCarn = 5;
    world.Census.PopOmni = 2;
    world.Census.PopAbno = 0;
    world.Census.LifespanLimit[0] = 15 * 1024;       // Abnormal
    world.Census.LifespanLimit[1] = 39 * 1024 + 10;  // Herbivore, minutes rounded down
    world.Census.LifespanLimit[2] = 9 * 1024;
    world.Census.LifespanLimit[3] = 20 * 1024;
    for (int16_t& shown : world.Census.ShownCounts) shown = -1;
    Shell.GraphicsOn = true;
    Shell.ViewMode = 0;
    world.TickCount = 33;
    std::memset(platform.screen, 0x77, 64000);  // so a drawn bar is visible
  }
  bool Untouched(int x, int y) const { return Pixel(x, y) == 0x77; }
  // The viewport lines stand 7 pixels apart, closer than the fixture font's
  // eight rows, so they are read from their first seven rows (ASCII only).
  std::string LineAt(int y) const {
    std::string text;
    for (int k = 0; k < 60; ++k) {
      int code = 0;
      for (int r = 0; r < 7; ++r) {
        if (Pixel(1 + 4 * k, y + r) == 10) code |= 1 << r;
      }
      if (code == 0) break;
      text += static_cast<char>(code);
    }
    return text;
  }
  void ExpectRemembered() const {
    const int16_t expected[6] = {37, 40, 5, 30, 2, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(world.Census.ShownCounts[i], expected[i]) << i;
  }
};

TEST_F(StatisticsPanelTest, ViewportScreenLines) {
  DrawStatisticsPanel();
  EXPECT_EQ(LineAt(173), "Population: 0037 (0040)");
  EXPECT_EQ(LineAt(180), "Pop: H:0030 C:0005 O:0002 A:0000");
  EXPECT_EQ(LineAt(187), "Lifespan:  H:39 C:09 O:20 A:15 min");
  EXPECT_EQ(Pixel(2, 173), 0);  // drawn on a black bar
  ExpectRemembered();
}

TEST_F(StatisticsPanelTest, RedrawsOnlyTheLinesThatChanged) {
  struct Case {
    const char* what;
    int shown[6];
    bool totalLine, dietLines;
  };
  const Case cases[] = {
      {"nothing", {37, 40, 5, 30, 2, 0}, false, false},
      {"maximum", {37, 41, 5, 30, 2, 0}, true, false},
      {"total", {36, 40, 5, 30, 2, 0}, true, false},
      {"abnormal", {37, 40, 5, 30, 2, 1}, false, true},
      {"carnivores", {37, 40, 4, 30, 2, 0}, false, true},
  };
  for (const Case& c : cases) {
    std::memset(platform.screen, 0x77, 64000);
    for (int i = 0; i < 6; ++i) world.Census.ShownCounts[i] = static_cast<int16_t>(c.shown[i]);
    DrawStatisticsPanel();
    // A row that only the bar of that line covers.
    EXPECT_EQ(!Untouched(1, 175), c.totalLine) << c.what;
    EXPECT_EQ(!Untouched(1, 183), c.dietLines) << c.what;
    EXPECT_EQ(!Untouched(1, 190), c.dietLines) << c.what;
    ExpectRemembered();
  }
}

TEST_F(StatisticsPanelTest, OtherViewsUseOneLineInFontOne) {
  Shell.ViewMode = 2;
  DrawStatisticsPanel();
  EXPECT_EQ(TextAt(1, 182, 5, 15), "Herb: 0030");
  EXPECT_EQ(TextAt(67, 182, 5, 12), "Carn: 0005");
  EXPECT_EQ(TextAt(133, 182, 5, 14), "Omni: 0002");
  EXPECT_EQ(TextAt(200, 182, 5, 8), "Abno: 0000");
  EXPECT_EQ(TextAt(264, 182, 5, 10), "Total: 0037");
  EXPECT_TRUE(Untouched(1, 173));
  ExpectRemembered();

  // The live map has no total.
  for (int16_t& shown : world.Census.ShownCounts) shown = -1;
  std::memset(platform.screen, 0x77, 64000);
  Shell.ViewMode = 1;
  DrawStatisticsPanel();
  EXPECT_EQ(TextAt(1, 182, 5, 15), "Herb: 0030");
  EXPECT_TRUE(Untouched(264, 182));
}

TEST_F(StatisticsPanelTest, WithGraphicsOffDrawsOnlyEvery32Ticks) {
  Shell.GraphicsOn = false;
  DrawStatisticsPanel();  // tick 33
  EXPECT_TRUE(Untouched(1, 182));
  EXPECT_TRUE(Untouched(1, 173));
  ExpectRemembered();  // remembered all the same

  for (int16_t& shown : world.Census.ShownCounts) shown = -1;
  world.TickCount = 64;
  DrawStatisticsPanel();
  EXPECT_EQ(TextAt(1, 182, 5, 15), "Herb: 0030");
  EXPECT_EQ(TextAt(264, 182, 5, 10), "Total: 0037");
}

}  // namespace
