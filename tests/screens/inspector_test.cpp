// The bug inspector: the full panel, the changed-line updates and the copy in
// slot 0 they compare with, and the "Tracking" / "Off" panel.
#include <gtest/gtest.h>

#include <cstring>

#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "sim/simulation.h"

namespace {

uint16_t Genes(int str, int con, int dex, int intel, int spd, bool male) {
  return static_cast<uint16_t>((str - 1) | (con - 1) << 3 | (dex - 1) << 6 | (intel - 1) << 9 |
                               (spd - 1) << 12 | (male ? 0x8000 : 0));
}

class InspectorTest : public ScreensTest {
 protected:
  // Bug 42: STR 3, CON 4, DEX 5, INT 6, SPD 2, VIS 1, a female Herbivore with
  // hunger gene 2 and maturation gene 0 (728 ticks), 1000 ticks old.
  int MakeBug() {
    const int n = AddBug(42, 4000, 4000, kHerbivore, false, 3, 20);
    BugExtRec& e = world.BugExt[n];
    e.genes = Genes(3, 4, 5, 6, 2, false);
    e.visGene = 0;
    e.traits = static_cast<uint16_t>(kHerbivore << 6 | 2 << 8);
    e.target = 12;
    e.action = kForaging;
    e.eggs = 7;
    world.Bugs[n].hp = 7;
    world.Bugs[n].energy = 900;
    world.Bugs[n].age = 1000;
    Shell.TrackedBug = static_cast<int16_t>(n);
    return n;
  }
  std::string Text(int x, int y) const { return TextAt(x, y, 5, 10); }
  void ClearPanel() {
    for (int y = 6; y <= 194; ++y) std::memset(platform.screen + 320 * y + 179, 0, 136);
  }
};

TEST_F(InspectorTest, FullPanelShowsEveryLine) {
  const int n = MakeBug();
  ShowInspector(true);
  EXPECT_EQ(Text(180, 7), "ID-#00042");
  EXPECT_EQ(TextAt(180, 15, 5, 2), "~~~~~~~~~");
  EXPECT_EQ(Text(180, 25), "STR: 3");
  EXPECT_EQ(Text(180, 35), "CON: 4");
  EXPECT_EQ(Text(180, 45), "DEX: 5");
  EXPECT_EQ(Text(180, 55), "INT: 6");
  EXPECT_EQ(Text(180, 65), "SPD: 2 (Speed: 2.0 ppc)");
  EXPECT_EQ(Text(180, 75), "VIS: 1 (Range: 40 pixels)");
  EXPECT_EQ(Text(280, 7), "[21]");
  EXPECT_EQ(Text(230, 7), "T:00012");
  EXPECT_EQ(Text(180, 95), "HP:     07/8");
  EXPECT_EQ(Text(180, 105), "Age:   ~55 sec (Adult)");
  EXPECT_EQ(Text(180, 115), "Action: Foraging ");
  EXPECT_EQ(Text(180, 125), "Energy: 00900/11400 [2600]");
  EXPECT_EQ(Text(180, 140), "Maturation:  ~40 sec");
  EXPECT_EQ(Text(180, 150), "Hunger-Level: 2600");
  EXPECT_EQ(Text(180, 165), "Eating Style: Herbivore");
  EXPECT_EQ(Text(180, 175), "Gender:       Female");
  EXPECT_EQ(Text(180, 185), "Egg:    (007) Incubating");
  // The picture: heading 0 of the bug's set on the dark earth colour, tinted.
  EXPECT_EQ(Pixel(301, 6), SpriteSetMark(0));
  EXPECT_EQ(Pixel(302, 6), SpriteHeadingMark(0));
  EXPECT_EQ(Pixel(306, 12), (kBugBody + 20) % 256);
  // The copy now holds what is shown.
  EXPECT_EQ(std::memcmp(&world.Bugs[0], &world.Bugs[n], sizeof(BugRec)), 0);
  EXPECT_EQ(std::memcmp(&world.BugExt[0], &world.BugExt[n], sizeof(BugExtRec)), 0);
}

TEST_F(InspectorTest, SpeedRangeAndStyleTexts) {
  const struct {
    int spd, vis, diet;
    bool male;
    const char *speed, *range, *style, *gender;
  } cases[] = {
      {2, 1, kCarnivore, true, "SPD: 2 (Speed: 2.0 ppc)", "VIS: 1 (Range: 40 pixels)",
       "Eating Style: Carnivore", "Gender:       Male"},
      {3, 8, kOmnivore, false, "SPD: 3 (Speed: 2.50 ppc)", "VIS: 8 (Range: 96 pixels)",
       "Eating Style: Omnivore", "Gender:       Female"},
      {8, 4, kAbnormal, false, "SPD: 8 (Speed: 5.0 ppc)", "VIS: 4 (Range: 64 pixels)",
       "Eating Style: Abnormal", "Gender:       Female"},
  };
  for (const auto& c : cases) {
    const int n = MakeBug();
    world.BugExt[n].genes = Genes(3, 4, 5, 6, c.spd, c.male);
    world.BugExt[n].visGene = static_cast<uint16_t>(c.vis - 1);
    world.BugExt[n].traits = static_cast<uint16_t>(c.diet << 6);
    ShowInspector(true);
    EXPECT_EQ(Text(180, 65), c.speed);
    EXPECT_EQ(Text(180, 75), c.range);
    EXPECT_EQ(Text(180, 165), c.style);
    EXPECT_EQ(Text(180, 175), c.gender);
    ChainRemove(world, n);
  }
}

TEST_F(InspectorTest, AdulthoodAndTheEggLine) {
  const struct {
    bool male;
    int ageFromMaturation;
    int eggs, incubation;
    const char *age, *egg;
  } cases[] = {
      {false, 0, 7, 100, "Age:   ~40 sec (Adult)", "Egg:    (007) Incubating"},
      {false, 0, 100, 100, "Age:   ~40 sec (Adult)", "Egg:          Fertile   "},
      {false, -1, 100, 100, "Age:   ~40 sec (Child)", ""},
      {true, 0, 100, 100, "Age:   ~40 sec (Adult)", ""},
      // Incubations above 255 count in units of two egg steps (fertile at
      // 200 of 400), and the line shows egg steps, the menu's units.
      {false, 0, 199, 400, "Age:   ~40 sec (Adult)", "Egg:    (398) Incubating"},
      {false, 0, 200, 400, "Age:   ~40 sec (Adult)", "Egg:          Fertile   "},
      {false, 0, 249, 500, "Age:   ~40 sec (Adult)", "Egg:    (498) Incubating"},
      {false, 0, 250, 500, "Age:   ~40 sec (Adult)", "Egg:          Fertile   "},
      {false, 0, 254, 255, "Age:   ~40 sec (Adult)", "Egg:    (254) Incubating"},
  };
  for (const auto& c : cases) {
    const int n = MakeBug();
    world.BugExt[n].genes = Genes(3, 4, 5, 6, 2, c.male);
    world.Bugs[n].age = 728 + c.ageFromMaturation;
    world.BugExt[n].eggs = static_cast<uint8_t>(c.eggs);
    world.Config.incubation[kHerbivore] = static_cast<int16_t>(c.incubation);
    ShowInspector(true);
    EXPECT_EQ(Text(180, 105), c.age);
    EXPECT_EQ(Text(180, 185), c.egg) << c.eggs << " of " << c.incubation;
    ChainRemove(world, n);
  }
}

TEST_F(InspectorTest, OnlyChangedLinesAreRedrawn) {
  const int n = MakeBug();
  ShowInspector(true);
  ClearPanel();
  // A new target alone waits for one of the five watched values.
  world.BugExt[n].target = 99;
  world.Bugs[n].age = 1007;  // still 55 seconds
  RefreshInspector();
  EXPECT_EQ(Text(230, 7), "");
  EXPECT_EQ(Text(180, 105), "");
  // A new hp: the hp line, and the target line that differs from the copy too.
  world.Bugs[n].hp = 6;
  RefreshInspector();
  EXPECT_EQ(Text(180, 95), "HP:     06/8");
  EXPECT_EQ(Text(230, 7), "T:00099");
  EXPECT_EQ(Text(180, 105), "");
  EXPECT_EQ(Text(180, 25), "");
  EXPECT_EQ(Text(180, 185), "");
  ClearPanel();
  // The energy value alone, at the value part of the energy line.
  world.Bugs[n].energy = 850;
  RefreshInspector();
  EXPECT_EQ(Text(220, 125), "00850");
  EXPECT_EQ(Text(180, 125), "");
  EXPECT_EQ(Text(180, 95), "");
  ClearPanel();
  world.Bugs[n].age = 1008;  // 56 seconds
  world.BugExt[n].eggs = 8;
  world.BugExt[n].action = kMating;
  RefreshInspector();
  EXPECT_EQ(Text(180, 105), "Age:   ~56 sec (Adult)");
  EXPECT_EQ(Text(180, 185), "Egg:    (008) Incubating");
  EXPECT_EQ(Text(180, 115), "Action: Mating   ");
  EXPECT_EQ(Text(220, 125), "");
}

TEST_F(InspectorTest, NothingIsDrawnOrCopiedOutsideTheViewport) {
  const int n = MakeBug();
  for (int mode : {-1, 1, 2}) {
    Shell.GraphicsOn = mode >= 0;
    Shell.ViewMode = static_cast<uint8_t>(mode < 0 ? 0 : mode);
    std::memset(platform.screen, 99, 64000);
    ShowInspector(true);
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(platform.screen[i], 99) << "mode " << mode;
    EXPECT_EQ(world.Bugs[0].hp, 0) << "copy unchanged";
    EXPECT_EQ(Shell.TrackedBug, n);
  }
}

TEST_F(InspectorTest, NoLivingBugShowsTrackingOff) {
  const int n = MakeBug();
  for (int tracked : {0, 4001, -3, n}) {
    if (tracked == n) world.Bugs[n].hp = 0;
    Shell.TrackedBug = static_cast<int16_t>(tracked);
    ShowInspector(true);
    EXPECT_EQ(Shell.TrackedBug, 0);
    EXPECT_EQ(TextAt(210, 80, 9, 10), "Tracking") << tracked;
    EXPECT_EQ(TextAt(233, 100, 9, 10), "Off");
    EXPECT_EQ(Pixel(228, 31), 4);
    EXPECT_EQ(Pixel(227, 31), 0);  // the picture's transparent corner
    EXPECT_EQ(Pixel(228, 141), 4);
    EXPECT_EQ(Text(180, 7), "");
  }
  // In another view tracking still ends, with nothing drawn.
  world.Bugs[n].hp = 5;
  Shell.TrackedBug = static_cast<int16_t>(n);
  Shell.ViewMode = 2;
  std::memset(platform.screen, 99, 64000);
  ShowTrackingOff();
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Pixel(228, 31), 99);
  // A refresh with a value that is no slot reads no table and ends tracking.
  Shell.TrackedBug = 4001;
  RefreshInspector();
  EXPECT_EQ(Shell.TrackedBug, 0);
}

TEST_F(InspectorTest, ViewportSetUpAndTheSeamDrawTheTrackedBug) {
  MakeBug();
  InstallScreens();
  EXPECT_EQ(Display.serviceUserInterface, nullptr);  // the shell's to install
  EXPECT_NE(Display.refreshInspector, nullptr);
  EXPECT_NE(Display.drawLiveMap, nullptr);
  EXPECT_NE(Display.drawWatchGraph, nullptr);
  EXPECT_NE(Display.drawStatisticsPanel, nullptr);
  SetUpViewScreen();
  EXPECT_EQ(Text(180, 7), "ID-#00042");
  Display.drawViewport();
  EXPECT_EQ(Shell.ViewX, 1000);
  EXPECT_EQ(Pixel(4 + 82 - 6, 4 + 82 - 6), SpriteSetMark(0));  // centred on the bug
  ClearPanel();
  world.Bugs[42].hp = 0;
  Display.showInspector(true);
  EXPECT_EQ(TextAt(210, 80, 9, 10), "Tracking");
  Display.drawViewport();
  EXPECT_EQ(Shell.ViewX, 1000);  // the view stays where it was
}

}  // namespace
