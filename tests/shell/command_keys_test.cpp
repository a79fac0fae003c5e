// The command keys of the running simulation: view modes, scrolling, tracking,
// the mouse click, the quit prompt and map-mode.
#include <vector>

#include "platform/platform.h"
#include "program/shell_state.h"
#include "screens/dialogs.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "sim/world.h"

namespace {

using CommandKeysTest = ShellTest;

TEST_F(CommandKeysTest, WCyclesTheViewModesAndSBeepsOutsideWatchMode) {
  const std::vector<int> modes = {1, 2, 0};
  for (int expected : modes) {
    platform.PushKey('w');  // lower case acts like upper case
    HandleCommandKeys();
    EXPECT_EQ(Shell.ViewMode, expected);
  }
  EXPECT_EQ(platform.beepCount(), 0);

  platform.PushKey('S');
  HandleCommandKeys();
  EXPECT_EQ(platform.beepCount(), 1);
  EXPECT_EQ(Shell.WatchTimeScale, 0);

  Shell.ViewMode = 2;
  platform.PushKey('S');
  HandleCommandKeys();
  EXPECT_EQ(Shell.WatchTimeScale, 1);
  platform.PushKey('s');
  HandleCommandKeys();
  EXPECT_EQ(Shell.WatchTimeScale, 0);
  EXPECT_EQ(platform.beepCount(), 1);
}

TEST_F(CommandKeysTest, GAndTToggleAndGraphicsOffRefusesViewKeys) {
  platform.PushKey('T');
  HandleCommandKeys();
  EXPECT_FALSE(Shell.TimingControl);
  platform.PushKey('t');
  HandleCommandKeys();
  EXPECT_TRUE(Shell.TimingControl);

  platform.PushKey('G');
  HandleCommandKeys();
  ASSERT_FALSE(Shell.GraphicsOn);
  Shell.ViewMode = 2;
  for (int key : {'W', 'S', 'M'}) {
    platform.PushKey(key);
    HandleCommandKeys();
  }
  EXPECT_EQ(platform.beepCount(), 3);
  EXPECT_EQ(Shell.ViewMode, 2);
  EXPECT_EQ(Shell.WatchTimeScale, 0);

  // Cursor keys are silent and inactive with graphics off.
  platform.PushExtended(kScanRight);
  HandleCommandKeys();
  EXPECT_EQ(Shell.ViewX, 1000);
  EXPECT_EQ(platform.beepCount(), 3);

  platform.PushKey('g');
  HandleCommandKeys();
  EXPECT_TRUE(Shell.GraphicsOn);
  EXPECT_EQ(Shell.ViewMode, 2);  // the mode that was current comes back
}

TEST_F(CommandKeysTest, CursorKeysMoveTheViewOnceForEachHandledKey) {
  struct Case {
    int scan, dx, dy;
  };
  const Case cases[] = {{kScanUp, 0, -9},   {kScanDown, 0, 9},   {kScanLeft, -9, 0},
                        {kScanRight, 9, 0}, {kScanHome, -6, -6}, {kScanPgUp, 6, -6},
                        {kScanEnd, -6, 6},  {kScanPgDn, 6, 6}};
  for (const Case& c : cases) {
    Shell.ViewX = 1000;
    Shell.ViewY = 1000;
    // Three typed, one handled: the rest are drained.
    for (int i = 0; i < 3; ++i) platform.PushExtended(c.scan);
    HandleCommandKeys();
    EXPECT_EQ(Shell.ViewX, 1000 + c.dx) << "scan " << c.scan;
    EXPECT_EQ(Shell.ViewY, 1000 + c.dy) << "scan " << c.scan;
    EXPECT_EQ(platform.KeysWaiting(), 0u);
  }
}

TEST_F(CommandKeysTest, TheViewNeverLeavesItsClamps) {
  Shell.ViewX = 85;
  Shell.ViewY = 5675;
  platform.PushExtended(kScanEnd);  // left and down
  HandleCommandKeys();
  EXPECT_EQ(Shell.ViewX, 82);
  EXPECT_EQ(Shell.ViewY, 5677);

  for (int i = 0; i < 2000; ++i) {
    platform.PushExtended(i % 2 ? kScanRight : kScanUp);
    HandleCommandKeys();
    ASSERT_GE(Shell.ViewX, 82);
    ASSERT_LE(Shell.ViewX, 7917);
    ASSERT_GE(Shell.ViewY, 82);
    ASSERT_LE(Shell.ViewY, 5677);
  }
  EXPECT_EQ(Shell.ViewX, 7917);
  EXPECT_EQ(Shell.ViewY, 82);

  // A key that is no command still clamps (and redraws).
  Shell.ViewX = 10;
  Shell.ViewY = 9000;
  platform.PushKey('X');
  HandleCommandKeys();
  EXPECT_EQ(Shell.ViewX, 82);
  EXPECT_EQ(Shell.ViewY, 5677);
}

TEST_F(CommandKeysTest, NextLiveSlotWalksBothWaysAndWraps) {
  AddBug(12, 500, 500);
  AddBug(300, 600, 600);
  AddBug(3999, 700, 700);
  struct Case {
    int from, direction, expected;
  };
  const Case cases[] = {
      {0, 1, 12},     {0, -1, 3999}, {12, 1, 300},     {300, -1, 12}, {3999, 1, 12},
      {12, -1, 3999}, {-5, 1, 12},   {4001, -1, 3999}, {13, 1, 300},  {301, -1, 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextLiveSlot(c.from, c.direction), c.expected)
        << "from " << c.from << " direction " << c.direction;
  }
  KillBug(12);
  KillBug(3999);
  EXPECT_EQ(NextLiveSlot(300, 1), 300);  // the only live slot keeps itself
  EXPECT_EQ(NextLiveSlot(300, -1), 300);
  KillBug(300);
  EXPECT_EQ(NextLiveSlot(0, 1), 0);
  EXPECT_EQ(NextLiveSlot(300, -1), 0);
}

TEST_F(CommandKeysTest, BracketKeysTrackAndCentreOnTheBug) {
  AddBug(40, 1200, 900);
  AddBug(41, 2000, 1500);
  platform.PushKey(']');
  HandleCommandKeys();
  EXPECT_EQ(Shell.TrackedBug, 40);
  EXPECT_EQ(Shell.ViewX, 1200);
  EXPECT_EQ(Shell.ViewY, 900);

  platform.PushKey('[');
  HandleCommandKeys();
  EXPECT_EQ(Shell.TrackedBug, 41);  // wraps below 40 to the highest

  // Enter centres on the tracked bug and ends the tracking.
  world.Bugs[41].x = 2100 * 4;
  platform.PushKey(kKeyEnter);
  HandleCommandKeys();
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Shell.ViewX, 2100);
  EXPECT_EQ(Shell.ViewY, 1500);

  // Enter with no tracked bug changes nothing.
  platform.PushKey(kKeyEnter);
  HandleCommandKeys();
  EXPECT_EQ(Shell.ViewX, 2100);

  // ] with no live bug: none tracked and the view stays.
  KillBug(40);
  KillBug(41);
  Shell.TrackedBug = 40;
  platform.PushKey(']');
  HandleCommandKeys();
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Shell.ViewX, 2100);
}

TEST_F(CommandKeysTest, AClickTracksTheHigherSlotAndAMissChangesNothing) {
  // With the view centred on (1000, 1000), screen (86, 86) is world (1000, 1000).
  AddBug(3, 1000, 1000);
  AddBug(7, 1004, 996);
  AddBug(9, 1020, 1000);  // 20 pixels away: no hit
  auto clickAt = [this](int x, int y) {
    Shell.MouseClockTick = static_cast<uint8_t>(platform.ClockTick() + 1);  // due now
    platform.PushMouse(x, y, 1);
    HandleCommandKeys();
    platform.PushMouse(x, y, 0);
  };

  clickAt(86, 86);
  EXPECT_EQ(Shell.TrackedBug, 7);
  EXPECT_EQ(platform.beepCount(), 1);

  Shell.TrackedBug = 0;
  clickAt(86 + 10, 86);  // 6 from bug 7, 10 from bug 3, 10 from bug 9
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(platform.beepCount(), 1);

  // The top-left corner opens the about box instead of picking the bug there
  // (world (924, 919) lies under screen (10, 5)).
  AddBug(11, 924, 919);
  Shell.MouseClockTick = static_cast<uint8_t>(platform.ClockTick() + 1);
  platform.PushMouse(10, 5, 1);
  platform.PushMouse(10, 5, 0, platform.NowMs() + 50);
  platform.PushKey(kKeyEnter, platform.NowMs() + 100);  // closes the box
  HandleCommandKeys();
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(platform.beepCount(), 1);
  EXPECT_TRUE(platform.ScriptEmpty());
  KillBug(11);

  // The mouse is read at most once per clock tick.
  Shell.MouseClockTick = platform.ClockTick();
  platform.PushMouse(86, 86, 1);
  HandleCommandKeys();
  EXPECT_EQ(Shell.TrackedBug, 0);
  platform.PushMouse(86, 86, 0);

  // With graphics off the mouse is not read at all.
  Shell.GraphicsOn = false;
  clickAt(86, 86);
  EXPECT_EQ(Shell.TrackedBug, 0);
}

TEST_F(CommandKeysTest, QuitPromptGoesOnWithNAndQuitsWithYOrAQuitRequest) {
  Shell.ViewMode = 1;  // the viewport's redraw after the key would cover the bar anyway
  platform.screen[80 * 320 + 10] = 77;
  platform.PushKey(kKeyEsc);
  platform.PushKey('n');
  HandleCommandKeys();
  EXPECT_FALSE(Shell.QuitFlag);
  EXPECT_EQ(platform.screen[80 * 320 + 10], 77);  // the prompt's bar is gone again

  platform.PushKey(kKeyEsc);
  platform.PushKey('y');
  HandleCommandKeys();
  EXPECT_TRUE(Shell.QuitFlag);

  // Other keys are ignored; Enter (what the headless read answers once the
  // script is used up) quits.
  Shell.QuitFlag = false;
  platform.PushKey(kKeyEsc);
  platform.PushKey('X', platform.NowMs() + 50);
  platform.PushExtended(kScanF1, platform.NowMs() + 60);
  HandleCommandKeys();
  EXPECT_TRUE(Shell.QuitFlag);
  EXPECT_TRUE(platform.ScriptEmpty());

  // A window close while the prompt stands counts as yes.
  Shell.QuitFlag = false;
  platform.RequestQuit();
  QuitPrompt();
  EXPECT_TRUE(Shell.QuitFlag);
  platform.ClearQuitRequest();
}

TEST_F(CommandKeysTest, MapModeEnterCentresOnTheCellUnderTheCursor) {
  AddBug(5, 1000, 1000);
  Shell.TrackedBug = 5;
  const double t = platform.NowMs();
  platform.PushKey('M');
  platform.PushMouse(100, 50, 0, t + 100);
  platform.PushExtended(kScanRight, t + 150);  // read whole: not taken for M
  platform.PushKey(kKeyEnter, t + 300);
  HandleCommandKeys();
  EXPECT_EQ(Shell.ViewX, 100 * 32 + 16);
  EXPECT_EQ(Shell.ViewY, 50 * 32 + 16);
  EXPECT_EQ(Shell.TrackedBug, 0);
}

TEST_F(CommandKeysTest, MapModeClickSpaceAndLeavingKeys) {
  // A click picks the cell and waits for the release.
  double t = platform.NowMs();
  platform.PushKey('M');
  platform.PushMouse(30, 40, 1, t + 100);
  platform.PushMouse(30, 40, 0, t + 400);
  HandleCommandKeys();
  EXPECT_EQ(Shell.ViewX, 30 * 32 + 16);
  EXPECT_EQ(Shell.ViewY, 40 * 32 + 16);
  EXPECT_GE(platform.NowMs(), t + 400);

  // SPACEBAR toggles the bugs; ESC, G, M and Q leave the view where it was.
  for (int leave : {kKeyEsc, int{'g'}, int{'M'}, int{'q'}}) {
    Shell.ViewX = 1000;
    Shell.ViewY = 1000;
    Shell.CrittersShown = true;
    t = platform.NowMs();
    platform.PushKey('m');
    platform.PushMouse(200, 100, 0, t + 50);
    platform.PushKey(' ', t + 100);
    platform.PushKey('X', t + 200);
    platform.PushKey(leave, t + 300);
    HandleCommandKeys();
    EXPECT_EQ(Shell.ViewX, 1000) << "key " << leave;
    EXPECT_EQ(Shell.ViewY, 1000) << "key " << leave;
    EXPECT_FALSE(Shell.CrittersShown) << "key " << leave;
    EXPECT_TRUE(Shell.GraphicsOn);
  }

  // A quit request leaves map-mode (its key reads answer ESC).
  platform.RequestQuit();
  MapModeScreen();
  EXPECT_EQ(Shell.ViewX, 1000);
  platform.ClearQuitRequest();
}

}  // namespace

namespace {

// A window close or SIGINT must get out of every modal screen, so the main
// loop can save; each of these would hang the test if it did not.
TEST_F(CommandKeysTest, EveryModalScreenLeavesOnAQuitRequest) {
  platform.RequestQuit();
  for (int scan : {kScanF1, kScanF2, kScanF3, kScanF4}) {
    Shell.QuitFlag = false;
    platform.PushExtended(scan);
    // The key is not even read: the request is quit-and-save at once.
    HandleCommandKeys();
    EXPECT_TRUE(Shell.QuitFlag);
    platform.DrainKeyboard();
  }
  ShowAbout();
  ShowFreeMemory();
  ShowHelp();
  ShowConfiguration();
  MapModeScreen();
  QuitPrompt();
  EXPECT_TRUE(Shell.QuitFlag);
  ExtinctionStop();
  platform.ClearQuitRequest();
}

}  // namespace
