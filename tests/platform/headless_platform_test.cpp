/*
 * Exercises the headless platform on its virtual clock. Keys and mouse events are scripted with a
 * time in milliseconds and stay unseen until DelayMs or a blocking read has moved the clock that
 * far, so no test waits in real time. The last test drives a MouseDriver directly, with no
 * platform installed.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

namespace {

class Headless : public testing::Test {
 protected:
  void SetUp() override { InstallPlatform(&p); }
  // Clears the installed pointer while p still exists, since p is destroyed with the fixture.
  void TearDown() override { InstallPlatform(nullptr); }
  HeadlessPlatform p;
};

TEST_F(Headless, ClockTicksAtEighteenPointTwoHertzOfVirtualTime) {
  EXPECT_EQ(p.ClockTick(), 0);
  p.DelayMs(1000);
  // 18.2 ticks are cut to 18; after ten seconds in all the count is 182.
  EXPECT_EQ(p.ClockTick(), 18);
  p.DelayMs(9000);
  EXPECT_EQ(p.ClockTick(), 182);
  p.DelayMs(5000);  // 273 ticks: only the low byte is seen
  EXPECT_EQ(p.ClockTick(), 273 - 256);
}

TEST_F(Headless, RetraceWaitsEndOnSeventyHertzBoundaries) {
  p.WaitVerticalRetrace();
  double first = p.NowMs();
  EXPECT_NEAR(first, 1000.0 / 70, 0.01);
  for (int i = 0; i < 69; ++i) p.WaitVerticalRetrace();
  // With the wait above this makes 70 waits, one second, so rounding must not pile up from wait to
  // wait.
  EXPECT_NEAR(p.NowMs(), 1000.0, 1.0);
}

TEST_F(Headless, ScriptedKeysArriveAtTheirTime) {
  p.PushKey('A', 500);
  EXPECT_FALSE(p.KeyAvailable());
  p.DelayMs(499);
  EXPECT_FALSE(p.KeyAvailable());
  // A key counts as arrived at exactly its scripted time, 500 ms.
  p.DelayMs(1);
  EXPECT_TRUE(p.KeyAvailable());
  EXPECT_EQ(p.ReadKey(), 'A');
  EXPECT_FALSE(p.KeyAvailable());
}

TEST_F(Headless, BlockingReadWaitsForTheNextScriptedKey) {
  p.PushKeys("xy", 2000);
  EXPECT_EQ(p.ReadKey(), 'x');
  // The read itself moved the clock on to the key's time.
  EXPECT_GE(p.NowMs(), 2000.0);
  EXPECT_EQ(p.ReadKey(), 'y');
}

TEST_F(Headless, BlockingReadWithNothingScriptedAnswersEnter) {
  EXPECT_EQ(p.ReadKey(), kKeyEnter);
  // The Enter was made up for the read and not queued.
  EXPECT_FALSE(p.KeyAvailable());
  p.PushMouse(10, 10, 1, 100);  // a mouse event is not a key
  EXPECT_EQ(p.ReadKey(), kKeyEnter);
}

TEST_F(Headless, ExtendedKeysAreZeroThenTheScanCode) {
  p.PushExtended(kScanF1);
  EXPECT_EQ(p.ReadKey(), 0);
  EXPECT_EQ(p.ReadKey(), kScanF1);
}

TEST_F(Headless, DrainEmptiesOnlyWhatHasArrived) {
  p.PushKey('a');
  p.PushKey('b', 100);
  // Takes 'a', already there, but leaves 'b', due at 100 ms.
  p.DrainKeyboard();
  EXPECT_FALSE(p.KeyAvailable());
  p.DelayMs(100);
  EXPECT_EQ(p.ReadKey(), 'b');
}

TEST_F(Headless, QuitRequestMakesEveryReadAnswerEscape) {
  p.RequestQuit();
  EXPECT_TRUE(p.KeyAvailable());
  EXPECT_EQ(p.ReadKey(), kKeyEsc);
  EXPECT_EQ(p.ReadKey(), kKeyEsc);
  p.DrainKeyboard();
  EXPECT_TRUE(p.KeyAvailable());  // it stands until cleared
  p.ClearQuitRequest();
  EXPECT_FALSE(p.KeyAvailable());
}

TEST_F(Headless, ScriptedMouseMovesInDriverUnits) {
  p.PushMouse(100, 50, 4, 10);
  int buttons = -1, x = -1, y = -1;
  p.mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(buttons, 0);
  p.DelayMs(10);
  p.mouse.Read(&buttons, &x, &y);
  // PushMouse takes a screen column, the driver reports it doubled: 100 becomes 200.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(buttons, 4);
}

TEST_F(Headless, BeepIsTwoTonesThenSilence) {
  Beep();
  // Silence is logged as a tone of 0, so three entries make one beep.
  EXPECT_EQ(p.tones, (std::vector<int>{1000, 500, 0}));
  EXPECT_EQ(p.beepCount(), 1);
  SoundOnHz(18);  // too low for the speaker: ignored
  EXPECT_EQ(p.tones.size(), 3u);
}

TEST(MouseDriver, ShowCountsHidesAndClampsToRanges) {
  MouseDriver m;
  m.Reset();
  EXPECT_FALSE(m.Visible());
  m.Show();
  EXPECT_TRUE(m.Visible());
  m.Show();  // never counts above shown
  m.Hide();
  EXPECT_FALSE(m.Visible());
  m.Show();
  m.SetHorizontalRange(332, 8);  // either order
  m.SetVerticalRange(4, 166);
  m.FeedPosition(0, 300);
  int b, x, y;
  m.Read(&b, &x, &y);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 166);
  m.FeedButtons(0xFF);
  m.Read(&b, &x, &y);
  // Only the three button bits are kept: 0xFF reads as 7.
  EXPECT_EQ(b, 7);
}

}  // namespace
