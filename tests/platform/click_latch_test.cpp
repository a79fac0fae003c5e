// Quick clicks are held down long enough for a program that looks once per
// clock tick; longer ones are reported as they happened.
#include "platform/click_latch.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kShort = ClickLatch::kShortestClickUs;

TEST(ClickLatch, QuickClickStaysDownUntilItsTimeIsUp) {
  struct Case {
    const char* name;
    uint64_t releasedAfter;  // after the press at 1000 us
    uint64_t lookAfter;      // after the press
    int expected;
  } cases[] = {
      {"quick click, looked at soon", 5000, 10000, 1},
      {"quick click, looked at just before its time", 5000, kShort - 1, 1},
      {"quick click, looked at when its time is up", 5000, kShort, 0},
      {"long click, looked at after the release", kShort, kShort + 1, 0},
      {"long click, looked at while held", kShort + 5000, kShort, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickLatch latch;
    latch.Press(1, 1000);
    if (c.releasedAfter <= c.lookAfter) latch.Release(1, 1000 + c.releasedAfter);
    latch.Expire(1000 + c.lookAfter);
    EXPECT_EQ(latch.Buttons(), c.expected);
  }
}

TEST(ClickLatch, ButtonsAreHeldEachOnItsOwnTime) {
  ClickLatch latch;
  latch.Press(1, 0);
  latch.Release(1, 1000);
  latch.Press(2, 40000);
  latch.Release(2, 41000);
  EXPECT_EQ(latch.Buttons(), 3);
  EXPECT_TRUE(latch.Latched());
  latch.Expire(kShort);
  EXPECT_EQ(latch.Buttons(), 2);  // the right button was pressed later
  latch.Expire(40000 + kShort);
  EXPECT_EQ(latch.Buttons(), 0);
  EXPECT_FALSE(latch.Latched());
}

TEST(ClickLatch, NewPressEndsTheHoldAndClearForgetsEverything) {
  ClickLatch latch;
  latch.Press(4, 0);
  latch.Release(4, 1000);
  latch.Press(4, 2000);  // a double click: the second press counts from itself
  latch.Release(4, 3000);
  latch.Expire(kShort + 1000);
  EXPECT_EQ(latch.Buttons(), 4);
  latch.Expire(kShort + 2000);
  EXPECT_EQ(latch.Buttons(), 0);

  latch.Press(1, 0);
  latch.Press(2, 0);
  latch.Release(2, 10);
  latch.Clear();
  EXPECT_EQ(latch.Buttons(), 0);
  // A release whose press was forgotten latches nothing.
  latch.Release(1, 20);
  EXPECT_EQ(latch.Buttons(), 0);
}

}  // namespace
