/*
 * Checks text drawing with small fonts built in memory. A font block starts with a 16-bit width
 * and height, low byte first, and holds 16 one-byte rows per character from byte 16 on, with bit 7
 * as the leftmost column. The tests put pointers to such blocks into Gfx.FontSlots, draw, and look
 * at single pixels or count the changed ones. Target and font are state kept in between calls,
 * which DrawText uses and TextScreen and TextBack set.
 */
#include "gfx/fonts.h"

#include <cstring>
#include <memory>

#include "gfx/graphics_lib.h"
#include "gfx_fixture.h"

namespace {

// A font block with every glyph blank except the given rows.
std::unique_ptr<FontBlock> MakeFont(int width, int height) {
  auto font = std::make_unique<FontBlock>();
  font->fill(0);
  (*font)[0] = static_cast<uint8_t>(width & 0xFF);
  (*font)[1] = static_cast<uint8_t>((width >> 8) & 0xFF);
  (*font)[2] = static_cast<uint8_t>(height & 0xFF);
  (*font)[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
  // The caller keeps ownership and must hold the block for as long as a font slot points to it.
  return font;
}
void SetGlyphRow(FontBlock& font, uint8_t c, int row, uint8_t bits) {
  // For 'A' (65), row 2 is byte 16 + 16 * 65 + 2 = 1058. The row must stay within 0..15, since row
  // 16 would already be the next character's first.
  font[16 + 16 * c + row] = bits;
}

// Both fonts get the same glyphs, so differences in the output come from the cell size alone. '|'
// is a single dot in the cell's top left corner, which makes it a marker for where each cell
// starts.
class Fonts : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    InitFonts();
    narrow = MakeFont(5, 8);
    wide = MakeFont(9, 12);
    for (FontBlock* f : {narrow.get(), wide.get()}) {
      SetGlyphRow(*f, 'A', 0, 0x81);
      SetGlyphRow(*f, 'A', 2, 0x80);
      SetGlyphRow(*f, '|', 0, 0x80);
    }
    // Set only after GfxTest::SetUp, which resets the Gfx state. The slots hold plain pointers;
    // narrow and wide own the blocks.
    Gfx.FontSlots[1] = narrow.get();
    Gfx.FontSlots[4] = wide.get();
    Gfx.FontCount = 4;  // slots 2 and 3 left empty on purpose
  }
  std::unique_ptr<FontBlock> narrow, wide;
};

TEST_F(Fonts, CellsFollowAtTheCharWidth) {
  TextScreen(100, 10, "||||", 12, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(screen()[100 + 5 * k + 320 * 10], 12) << k;
  TextScreen(100, 30, "||", 12, 4);
  EXPECT_EQ(screen()[109 + 320 * 30], 12);  // second cell at x + 9
  // One dot per cell, 4 + 2, so blank rows and columns write nothing.
  EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).size(), 6u);
}

TEST_F(Fonts, OnlyTheLeftColumnsOfANarrowFontShow) {
  TextScreen(0, 0, "A", 3, 4);  // 9 wide: all eight bits of 0x81
  EXPECT_EQ(screen()[0], 3);
  EXPECT_EQ(screen()[7], 3);
  EXPECT_EQ(screen()[8], 0);
  EXPECT_EQ(screen()[2 * 320], 3);  // row 2
  // Without this the dot at column 7 from the wide font would still be there and fail the last
  // check.
  ClearDevice();
  TextScreen(0, 0, "A", 3, 1);  // 5 wide: bit 0 is cut off
  EXPECT_EQ(screen()[0], 3);
  EXPECT_EQ(screen()[7], 0);
}

TEST_F(Fonts, RowsBeyondCharHeightAreNotDrawn) {
  auto shortFont = MakeFont(8, 2);
  SetGlyphRow(*shortFont, 'A', 0, 0x80);
  SetGlyphRow(*shortFont, 'A', 2, 0x80);
  Gfx.FontSlots[2] = shortFont.get();
  TextScreen(0, 0, "A", 5, 2);
  EXPECT_EQ(screen()[0], 5);
  EXPECT_EQ(screen()[640], 0);
}

TEST_F(Fonts, TextWrapsAlongTheBuffer) {
  TextScreen(318, 0, "||", 7, 1);  // the second cell starts at 323 = (3, 1)
  EXPECT_EQ(screen()[318], 7);
  EXPECT_EQ(screen()[3 + 320], 7);
  // The text starts at offset -320, which wraps to 65216; row 2 is 640 further on, at 320.
  TextBack(0, -1, "A", 7, 1);  // row 0 in the hidden tail, row 2 at the top
  EXPECT_EQ(back()[65536 - 320], 7);
  EXPECT_EQ(back()[320], 7);
  TextBack(255, 204, "|", 9, 1);  // offset 65535
  EXPECT_EQ(back()[65535], 9);
}

TEST_F(Fonts, SelectFontKeepsTheFontOnABadSlot) {
  SelectFont(4);
  for (int slot : {0, 2, 5, -1, 129, 1000}) {
    SelectFont(slot);
    EXPECT_EQ(Gfx.CurrentFont, 4) << slot;
  }
  // The text goes out in the last font used.
  TextScreen(0, 0, "||", 1, 3);
  // Slot 3 is empty, so font 4 stays in use; a dot at column 9 shows its 9-pixel cells.
  EXPECT_EQ(screen()[9], 1);
}

TEST_F(Fonts, NothingSelectedOrEmptyTextDrawsNothing) {
  DrawText(0, 0, "A", 1);  // CurrentFont is 0
  TextScreen(0, 0, "", 1, 1);
  EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).empty());
}

// Width and height must be above 0, and the height at most 16, the rows a glyph has. Every row is
// filled, so anything drawn would show.
TEST_F(Fonts, ImpossibleFontSizesDrawNothing) {
  struct Case {
    int w, h;
  } cases[] = {{0, 8}, {-3, 8}, {5, 0}, {5, 17}, {5, -1}};
  for (const Case& c : cases) {
    auto bad = MakeFont(c.w, c.h);
    for (int r = 0; r < 16; ++r) SetGlyphRow(*bad, 'A', r, 0xFF);
    Gfx.FontSlots[3] = bad.get();
    TextScreen(50, 50, "AAAA", 1, 3);
    EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).empty())
        << c.w << "x" << c.h;
    // The block is freed at the end of this pass, so the slot must not go on pointing to it.
    Gfx.FontSlots[3] = nullptr;
  }
}

TEST_F(Fonts, TargetAndFontStayBetweenCalls) {
  TextBack(0, 0, "|", 2, 4);
  DrawText(20, 0, "||", 2);  // still the back buffer, still 9 wide
  EXPECT_EQ(back()[20], 2);
  EXPECT_EQ(back()[29], 2);
  EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).empty());
  SetTextTarget(TextBuffer::kScreen);
  DrawText(0, 0, "|", 2);
  EXPECT_EQ(screen()[0], 2);
}

// The bar is characters times width by height plus 1: 2 * 5 = 10 by 8 + 1 = 9, so x 10..19 and y
// 10..18. Both calls change the fill colour and leave it changed for whatever is drawn next.
TEST_F(Fonts, BackgroundBarCoversTheCellsAndOneRowMore) {
  std::memset(screen(), 9, kScreenBytes);
  TextScreenOnBlack(10, 10, "AA", 14, 1);  // 10 x 9 bar
  for (int y = 8; y <= 20; ++y) {
    for (int x = 8; x <= 22; ++x) {
      bool bar = x >= 10 && x <= 19 && y >= 10 && y <= 18;
      uint8_t p = screen()[x + 320 * y];
      if (bar) {
        EXPECT_TRUE(p == 0 || p == 14) << x << "," << y;
      } else {
        EXPECT_EQ(p, 9) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(screen()[10 + 320 * 10], 14);
  EXPECT_EQ(Gfx.LineColour, 0);
  EXPECT_EQ(Gfx.FillColour, 0);

  TextScreenOnColour(100, 100, "A", 14, 7, 4);  // 9 x 13 bar
  EXPECT_EQ(screen()[108 + 320 * 112], 7);
  EXPECT_EQ(screen()[109 + 320 * 112], 9);
  EXPECT_EQ(screen()[108 + 320 * 113], 9);
  EXPECT_EQ(Gfx.FillColour, 7);
}

TEST_F(Fonts, SizesReadLittleEndian) {
  auto big = MakeFont(0x0102, 0x0304);
  Gfx.FontSlots[2] = big.get();
  // Sizes are reported as stored: a height of 0x0304 = 772 comes back although no such font would
  // be drawn.
  EXPECT_EQ(FontCharWidth(2), 0x0102);
  EXPECT_EQ(FontCharHeight(2), 0x0304);
  EXPECT_EQ(FontCharWidth(3), 0);  // empty slot
  EXPECT_EQ(FontCharWidth(0), 0);
}

}  // namespace
