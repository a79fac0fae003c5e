// The presented frame: colour registers applied, and the driver pointer drawn
// from its masks over the picture without touching the screen memory.
#include "platform/screen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(ScreenFrame, ColourRegistersScaleToFullIntensity) {
  EXPECT_EQ(ExpandComponent(0), 0);
  EXPECT_EQ(ExpandComponent(63), 255);
  EXPECT_EQ(ExpandComponent(32), 130);
  EXPECT_EQ(ExpandComponent(1), 4);
  EXPECT_EQ(ExpandComponent(0xFF), 255);  // only the six low bits count

  std::vector<uint8_t> screen(kScreenBytes, 0);
  uint8_t registers[kPaletteBytes] = {};
  registers[3 * 7 + 0] = 63;
  registers[3 * 7 + 1] = 32;
  registers[3 * 7 + 2] = 1;
  screen[5 + 320 * 199] = 7;
  screen[64000] = 7;  // beyond the visible image: never shown
  std::vector<uint32_t> frame(320 * 200, 1);
  ConvertScreen(screen.data(), registers, frame.data());
  EXPECT_EQ(frame[5 + 320 * 199], 0xFFFF8204u);
  EXPECT_EQ(frame[0], 0xFF000000u);
}

class SdlPointerFrame : public testing::Test {
 protected:
  void SetUp() override {
    mouse.Reset();
    // Row 0 of the cell: transparent, black, white, inverted; the rest clear.
    uint16_t masks[32] = {};
    for (int r = 0; r < 16; ++r) masks[r] = 0xFFFF;
    masks[0] = 0x9FFF;   // screen mask 1 0 0 1 ...
    masks[16] = 0x3000;  // cursor mask 0 0 1 1 ...
    mouse.SetPointerShape(1, 0, masks);
    frame.assign(320 * 200, kGrey);
  }
  static constexpr uint32_t kGrey = 0xFF203040u;
  MouseDriver mouse;
  std::vector<uint32_t> frame;
};

TEST_F(SdlPointerFrame, MasksGiveTransparentBlackWhiteAndInverted) {
  mouse.Show();
  mouse.SetPosition(2 * 101, 50);  // hot spot (1, 0): the cell starts at x 100
  DrawDriverPointer(mouse, frame.data());
  const uint32_t* row = frame.data() + 50 * 320;
  EXPECT_EQ(row[99], kGrey);
  EXPECT_EQ(row[100], kGrey);        // 1/0 transparent
  EXPECT_EQ(row[101], 0xFF000000u);  // 0/0 black
  EXPECT_EQ(row[102], 0xFFFFFFFFu);  // 0/1 white
  EXPECT_EQ(row[103], 0xFFDFCFBFu);  // 1/1 inverted
  EXPECT_EQ(row[104], kGrey);
  EXPECT_EQ(frame[51 * 320 + 101], kGrey);
}

TEST_F(SdlPointerFrame, HiddenPointerIsNotDrawnAndCellsAreClippedAtTheEdges) {
  mouse.SetPosition(2 * 101, 50);
  DrawDriverPointer(mouse, frame.data());  // hidden after a reset
  EXPECT_EQ(std::count(frame.begin(), frame.end(), kGrey), 320 * 200);

  mouse.Show();
  uint16_t black[32] = {};  // a solid black cell
  mouse.SetPointerShape(8, 8, black);
  // Hot spot (8, 8): the cell reaches 8 pixels left of and above the pointer
  // position and 7 right of and below it.
  struct Case {
    int driverX, driverY, blackPixels;
  } cases[] = {{0, 0, 8 * 8}, {639, 199, 9 * 9}, {639, 0, 9 * 8}, {0, 199, 8 * 9}};
  for (const Case& c : cases) {
    frame.assign(320 * 200, kGrey);
    mouse.SetPosition(c.driverX, c.driverY);
    DrawDriverPointer(mouse, frame.data());  // must stay inside the frame
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xFF000000u), c.blackPixels)
        << "pointer at " << c.driverX << "," << c.driverY;
  }
}

}  // namespace
