/*
 * Checks the pointer functions against the platform's mouse driver. The tests feed the driver a
 * state or call a pointer function, then look at the driver's ranges and visibility or read the
 * position back through ReadPointer and ReadPointerAny. Horizontal driver units are half a screen
 * column, so x differs by a factor of two between the two sides while y is the same.
 */
#include "gfx/pointer.h"

#include "gfx_fixture.h"

namespace {

class Pointer : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    InitPointer();
  }
  MouseDriver& mouse() { return platform.mouse; }
};

TEST_F(Pointer, InitShowsTheHandOverTheWholeScreen) {
  EXPECT_TRUE(mouse().Visible());
  EXPECT_FALSE(Gfx.PointerHidden);
  EXPECT_EQ(mouse().xMin(), 0);
  // 638 is 2 * 319, the last screen column in driver units.
  EXPECT_EQ(mouse().xMax(), 638);
  EXPECT_EQ(mouse().yMin(), 0);
  EXPECT_EQ(mouse().yMax(), 199);
  EXPECT_EQ(mouse().hotX(), 1);
  EXPECT_EQ(mouse().hotY(), 0);
  EXPECT_EQ(mouse().screenMask()[0], 0x3FFF);
  EXPECT_EQ(mouse().screenMask()[15], 0xFF01);
  EXPECT_EQ(mouse().cursorMask()[1], 0x4000);
  EXPECT_EQ(mouse().cursorMask()[14], 0x00FE);
}

TEST_F(Pointer, XIsHalvedOnTheWayIn) {
  // InitPointer leaves the maximum at 638, which would clamp a fed 639; the wider range lets the
  // odd value reach the halving, which rounds down (333 gives 166).
  mouse().SetHorizontalRange(0, 639);
  struct Case {
    int driverX, screenX;
  } cases[] = {{639, 319}, {1, 0}, {0, 0}, {2, 1}, {333, 166}};
  for (const Case& c : cases) {
    mouse().FeedPosition(c.driverX, 77);
    int x = -1, y = -1;
    bool pressed = true;
    ReadPointerAny(&x, &y, &pressed);
    EXPECT_EQ(x, c.screenX) << c.driverX;
    EXPECT_EQ(y, 77);
    EXPECT_FALSE(pressed);
  }
}

TEST_F(Pointer, ButtonsFromTheirBits) {
  struct Case {
    int bits;
    bool left, right, middle;
  } cases[] = {
      {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
      {4, false, false, true},  {7, true, true, true},
  };
  for (const Case& c : cases) {
    mouse().FeedButtons(c.bits);
    int x, y;
    bool left, right, middle, any;
    ReadPointer(&x, &y, &left, &right, &middle);
    EXPECT_EQ(left, c.left) << c.bits;
    EXPECT_EQ(right, c.right) << c.bits;
    EXPECT_EQ(middle, c.middle) << c.bits;
    ReadPointerAny(&x, &y, &any);
    EXPECT_EQ(any, c.bits != 0) << c.bits;  // the middle button alone counts
  }
}

TEST_F(Pointer, ConfineSetsDoubledHorizontalRange) {
  ConfinePointer(4, 4, 166, 166);
  EXPECT_EQ(mouse().xMin(), 8);
  EXPECT_EQ(mouse().xMax(), 332);
  EXPECT_EQ(mouse().yMin(), 4);
  EXPECT_EQ(mouse().yMax(), 166);
  // A position outside is pulled in.
  mouse().FeedPosition(639, 199);
  int x, y;
  bool pressed;
  ReadPointerAny(&x, &y, &pressed);
  // The fed 639 is clamped to 332 and then halved to 166.
  EXPECT_EQ(x, 166);
  EXPECT_EQ(y, 166);
}

TEST_F(Pointer, SetPositionTakesDriverUnits) {
  // Unlike ConfinePointer, this call does not double x, so the caller passes 200 for column 100.
  SetPointerPosition(2 * 100, 50);
  int x, y;
  bool pressed;
  ReadPointerAny(&x, &y, &pressed);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
}

TEST_F(Pointer, ShowAndHideStayBalanced) {
  HidePointer();
  HidePointer();
  EXPECT_FALSE(mouse().Visible());
  ShowPointer();  // one show undoes any number of hides
  EXPECT_TRUE(mouse().Visible());
  // Repeated shows must not add up either: the single hide below still hides the pointer.
  ShowPointer();
  EXPECT_TRUE(mouse().Visible());
  HidePointer();
  EXPECT_FALSE(mouse().Visible());
  EXPECT_TRUE(Gfx.PointerHidden);
}

}  // namespace
