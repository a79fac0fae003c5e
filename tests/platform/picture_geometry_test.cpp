// The picture's place in the window and the mapping of window positions to
// mouse driver units.
#include "platform/picture_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureGeometry, PictureKeepsItsShapeCentredWithBars) {
  struct Case {
    int w, h;
    bool square;
    PictureRect expected;
  } cases[] = {
      {640, 480, false, {0, 0, 640, 480}},   // exact 4:3
      {800, 480, false, {80, 0, 640, 480}},  // wide: bars left and right
      {640, 600, false, {0, 60, 640, 480}},  // tall: bars above and below
      {1920, 1080, false, {240, 0, 1440, 1080}},
      {640, 400, true, {0, 0, 640, 400}},  // square pixels: 8:5
      {640, 480, true, {0, 40, 640, 400}},
      {321, 241, false, {0, 0, 321, 240}},  // odd sizes round down, never overflow
      {0, 0, false, {0, 0, 0, 0}},          // minimised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.square ? " square" : ""));
    EXPECT_EQ(FitPicture(c.w, c.h, c.square), c.expected);
  }
}

TEST(PictureGeometry, StartingScaleIsTheLargestWholeMultipleThatFits) {
  EXPECT_EQ(WholeScaleFitting(1920, 1048, false), 4);  // 1280x960
  EXPECT_EQ(WholeScaleFitting(1920, 1048, true), 5);   // 1600x1000
  EXPECT_EQ(WholeScaleFitting(1280, 1024, false), 4);
  EXPECT_EQ(WholeScaleFitting(1279, 1024, false), 3);  // width decides
  EXPECT_EQ(WholeScaleFitting(300, 200, false), 1);    // too small still gives a window
}

TEST(PictureGeometry, WindowPositionsMapToDriverUnits) {
  const PictureRect r{80, 0, 640, 480};  // 800x480 window, 4:3
  int x = -1, y = -1;
  WindowToDriver(r, 80, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  WindowToDriver(r, 80 + 639, 479, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
  WindowToDriver(r, 80 + 320, 240, &x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  // In the bars and beyond the window the position is held at the edge.
  WindowToDriver(r, 5, -30, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  WindowToDriver(r, 790, 900, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
}

TEST(PictureGeometry, EveryDriverUnitSurvivesTheRoundTripThroughTheWindow) {
  // Moving the system pointer to where the program put the driver's must not
  // move the driver's by a unit when the motion comes back.
  const PictureRect rects[] = {FitPicture(1280, 960, false), FitPicture(800, 480, false),
                               FitPicture(1000, 777, false), FitPicture(1600, 1000, true)};
  for (const PictureRect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
    for (int dy = 0; dy < 200; ++dy) {
      for (int dx = 0; dx < 640; ++dx) {
        int wx = 0, wy = 0, bx = 0, by = 0;
        DriverToWindow(r, dx, dy, &wx, &wy);
        ASSERT_TRUE(InsidePicture(r, wx, wy));
        WindowToDriver(r, wx, wy, &bx, &by);
        ASSERT_EQ(bx, dx);
        ASSERT_EQ(by, dy);
      }
    }
  }
}

}  // namespace
