/*
 * Checks the line, bar and frame drawing on the screen, and how the display is opened and closed.
 * Line and fill colours are state in Gfx: SetColor and SetFillStyle set them for the shapes that
 * follow, and the panel helpers leave their own last colours behind. Unlike the blitter's image
 * calls, these shapes are clipped to the 320 x 200 picture and do not wrap.
 */
#include "gfx/graphics_lib.h"

#include <cstring>

#include "gfx_fixture.h"

namespace {

using GraphicsLib = GfxTest;

TEST_F(GraphicsLib, StartVideoFailureEndsWithTheMessages) {
  platform.failDisplay = true;
  // Stays -1 if StartVideo returns normally, so a missing exit fails the check for 1.
  int code = -1;
  try {
    StartVideo();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 1);
  const std::string& out = platform.errors;
  // rfind with position 0 matches at the very start only. The error number and its text are left
  // open; the second line has to match exactly.
  ASSERT_EQ(out.rfind("Graphics Error #", 0), 0u) << out;
  size_t lineEnd = out.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  EXPECT_NE(out.substr(0, lineEnd).find(": "), std::string::npos);
  EXPECT_EQ(out.substr(lineEnd + 1), "You must have a VGA to run this program\n");
}

TEST_F(GraphicsLib, StartVideoOpensTheDisplayWithWhiteLines) {
  Gfx.LineColour = 3;
  StartVideo();
  EXPECT_TRUE(platform.displayOpen);
  EXPECT_EQ(Gfx.LineColour, 15);
  CloseGraph();
  EXPECT_FALSE(platform.displayOpen);
}

TEST_F(GraphicsLib, BarRectangleAndLine) {
  SetFillStyle(1, 4);
  Bar(2, 3, 4, 5);
  SetColor(9);
  Rectangle(10, 10, 13, 12);
  Line(20, 30, 20, 27);  // ends in either order
  // Scans the whole 40 x 40 corner, so gaps, stray pixels and a filled rectangle all fail. Both
  // ends of each shape are inclusive.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      int want = 0;
      if (x >= 2 && x <= 4 && y >= 3 && y <= 5) want = 4;
      bool rect =
          x >= 10 && x <= 13 && y >= 10 && y <= 12 && (x == 10 || x == 13 || y == 10 || y == 12);
      if (rect || (x == 20 && y >= 27 && y <= 30)) want = 9;
      ASSERT_EQ(screen()[x + 320 * y], want) << x << "," << y;
    }
  }
}

TEST_F(GraphicsLib, LibraryDrawingStaysOnThePicture) {
  SetFillStyle(1, 6);
  Bar(-10, 195, 400, 260);  // clipped to rows 195..199
  SetColor(7);
  Line(-5, -1, 330, -1);  // wholly above: nothing
  // All four edges lie just off the picture. Were they pulled in to the border instead, the corner
  // at (319, 199) would turn from 6 to 7.
  Rectangle(-1, -1, 320, 200);
  // The tail is where row -1 would land if it wrapped: 65536 - 320 = 65216.
  for (int i = 64000; i < kScreenBytes; ++i) ASSERT_EQ(screen()[i], 0) << i;
  EXPECT_EQ(screen()[0 + 320 * 195], 6);
  EXPECT_EQ(screen()[319 + 320 * 199], 6);
  EXPECT_EQ(screen()[319 + 320 * 194], 0);
}

TEST_F(GraphicsLib, ClearDeviceBlanksTheWholeWindow) {
  std::memset(screen(), 8, kScreenBytes);
  ClearDevice();
  EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).empty());
}

// Each corner has the mean shade of the two edges that meet there: top 28 and left 26 give 27, top
// 28 and right 24 give 26, left 26 and bottom 22 give 24, right 24 and bottom 22 give 23.
TEST_F(GraphicsLib, BevelFrame) {
  BevelFrame(10, 20, 15, 24);
  EXPECT_EQ(screen()[10 + 320 * 20], 27);  // corners
  EXPECT_EQ(screen()[15 + 320 * 20], 26);
  EXPECT_EQ(screen()[10 + 320 * 24], 24);
  EXPECT_EQ(screen()[15 + 320 * 24], 23);
  EXPECT_EQ(screen()[12 + 320 * 20], 28);  // top
  EXPECT_EQ(screen()[10 + 320 * 22], 26);  // left
  EXPECT_EQ(screen()[15 + 320 * 22], 24);  // right
  EXPECT_EQ(screen()[12 + 320 * 24], 22);  // bottom
  EXPECT_EQ(screen()[12 + 320 * 22], 0);   // inside untouched
}

TEST_F(GraphicsLib, RaisedPanel) {
  // The corners show which edge wins: the dark right edge takes the top right one, while the
  // bottom left one belongs to neither edge and keeps the face colour.
  RaisedPanel(10, 10, 20, 18);
  EXPECT_EQ(screen()[10 + 320 * 10], 15);  // top-left white
  EXPECT_EQ(screen()[19 + 320 * 10], 15);  // top edge
  EXPECT_EQ(screen()[20 + 320 * 10], 8);   // top-right dark
  EXPECT_EQ(screen()[20 + 320 * 18], 8);   // bottom-right dark
  EXPECT_EQ(screen()[15 + 320 * 18], 8);   // bottom edge
  EXPECT_EQ(screen()[10 + 320 * 18], 7);   // bottom-left light grey
  EXPECT_EQ(screen()[10 + 320 * 14], 15);  // left edge
  EXPECT_EQ(screen()[15 + 320 * 14], 7);   // face
  EXPECT_EQ(screen()[19 + 320 * 17], 7);   // inner corner covered by the bar
  EXPECT_EQ(screen()[21 + 320 * 14], 0);
  EXPECT_EQ(Gfx.LineColour, 15);
  EXPECT_EQ(Gfx.FillColour, 7);
}

// The frame lies one pixel outside the given field, at 9 and 21 across and 9 and 16 down, so the
// field keeps its full size. The corners where dark and white would meet, (21, 9) and (9, 16), are
// left undrawn.
TEST_F(GraphicsLib, SunkenField) {
  SunkenField(10, 10, 20, 15, 1);
  EXPECT_EQ(screen()[9 + 320 * 9], 8);   // outer top-left
  EXPECT_EQ(screen()[20 + 320 * 9], 8);  // top edge ends at x2
  EXPECT_EQ(screen()[21 + 320 * 9], 0);
  EXPECT_EQ(screen()[9 + 320 * 15], 8);  // left edge ends at y2
  EXPECT_EQ(screen()[9 + 320 * 16], 0);
  EXPECT_EQ(screen()[21 + 320 * 10], 15);  // right edge from y1
  EXPECT_EQ(screen()[21 + 320 * 16], 15);  // to the outer bottom-right
  EXPECT_EQ(screen()[10 + 320 * 16], 15);  // bottom edge from x1
  EXPECT_EQ(screen()[10 + 320 * 10], 1);   // field
  EXPECT_EQ(screen()[20 + 320 * 15], 1);
  EXPECT_EQ(Gfx.LineColour, 15);
  EXPECT_EQ(Gfx.FillColour, 1);
}

}  // namespace
