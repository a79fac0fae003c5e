/*
 * Checks the drawing primitives byte by byte on two 64 KiB targets, the screen and the back
 * buffer. A pixel sits at offset x + 320 * y, so the 320 x 200 picture takes the first 64000 bytes
 * and leaves a hidden tail of 1536. The tests draw and then compare the target with a snapshot or
 * a uniform block, which shows stray writes as well as missing ones. Image, pixel and FillRect
 * calls wrap at 16 bits, whereas FillBoxBack clamps to the picture. Tests that do not fill a
 * target first rely on finding it zeroed.
 */
#include "gfx/blitter.h"

#include <cstring>
#include <functional>

#include "gfx_fixture.h"

namespace {

using Blitter = GfxTest;

// The background 9 is no source pixel, so a wanted 9 means the pixel was skipped, not written as
// 0. DrawImageBackOffset decides on the source value, then adds: 63 + 56 = 119. DrawSpriteBack
// decides on the tinted result and tints 64 but not 63.
TEST_F(Blitter, PixelRulesOfTheImageOperations) {
  // Pixels 0, 200, 63, 64 over a background of 9; offset and tint 56.
  const ImageRec image = Image(4, 1, {0, 200, 63, 64});
  struct Case {
    const char* name;
    bool toScreen;
    std::function<void()> draw;
    uint8_t want[4];
  } cases[] = {
      {"DrawImageScreen", true, [&] { DrawImageScreen(10, 3, image); }, {0, 200, 63, 64}},
      {"DrawImageScreenMasked",
       true,
       [&] { DrawImageScreenMasked(10, 3, image); },
       {9, 200, 63, 64}},
      {"DrawImageBackMasked", false, [&] { DrawImageBackMasked(10, 3, image); }, {9, 200, 63, 64}},
      // 200 + 56 wraps to 0 and is still written.
      {"DrawImageBackOffset",
       false,
       [&] { DrawImageBackOffset(10, 3, image, 56); },
       {9, 0, 119, 120}},
      // 200 + 56 wraps to 0, which is transparent; 63 is never tinted.
      {"DrawSpriteBack", false, [&] { DrawSpriteBack(10, 3, image, 56); }, {9, 9, 63, 120}},
  };
  for (const Case& c : cases) {
    uint8_t* target = c.toScreen ? screen() : back();
    std::memset(target, 9, kScreenBytes);
    auto before = Snapshot(target);
    c.draw();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(target[10 + i + 320 * 3], c.want[i]) << c.name << " pixel " << i;
    }
    // The first pixel is at 10 + 320 * 3 = 970, so the four pixels end at 973. Skipped pixels keep
    // their 9 and do not appear in the list.
    for (int off : Changed(before, target)) {
      EXPECT_TRUE(off >= 970 && off < 974) << c.name << " wrote at " << off;
    }
  }
}

// The offset call must test for 0 before it adds: 0 + 77 would otherwise paint 77 over the whole
// square.
TEST_F(Blitter, AllZeroMaskedImageLeavesTargetUnchanged) {
  const ImageRec blank = Image(12, 12, std::vector<uint8_t>(144, 0));
  std::memset(back(), 5, kScreenBytes);
  std::memset(screen(), 5, kScreenBytes);
  DrawImageBackMasked(30, 30, blank);
  DrawImageScreenMasked(30, 30, blank);
  DrawSpriteBack(30, 30, blank, 77);
  DrawImageBackOffset(30, 30, blank, 77);
  EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 5), back()).empty());
  EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 5), screen()).empty());
}

TEST_F(Blitter, ImageRowsAreLaidOutRowByRow) {
  const ImageRec image = Image(3, 2, {1, 2, 3, 4, 5, 6});
  DrawImageScreen(100, 50, image);
  const uint8_t* row0 = screen() + 100 + 320 * 50;
  EXPECT_EQ(std::vector<uint8_t>(row0, row0 + 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::vector<uint8_t>(row0 + 320, row0 + 323), (std::vector<uint8_t>{4, 5, 6}));
}

// Offsets are x + 320 * y modulo 65536. For (255, 204) that is 65535, so the next pixel is at 0
// and the second row starts at 65535 + 320 - 65536 = 319. For y = -32768 the product is a whole
// multiple of 65536, which leaves just x.
TEST_F(Blitter, OffsetsWrapInsideTheBlock) {
  const ImageRec image = Image(2, 2, {1, 2, 3, 4});
  struct Case {
    int x, y;
    int want[4];  // offsets of the four pixels
  } cases[] = {
      // Above the top edge: the first row lands in the hidden tail.
      {5, -1, {65536 - 320 + 5, 65536 - 320 + 6, 5, 6}},
      // Left of column 0: the right end of the row above.
      {-1, 1, {319, 320, 639, 640}},
      // A row straddling the very end of the block continues at offset 0.
      {255, 204, {65535, 0, 319, 320}},
      // Far away: still inside, at 16-bit offsets.
      {32767, -32768, {32767, 32768, 33087, 33088}},
  };
  for (const Case& c : cases) {
    std::memset(back(), 0, kScreenBytes);
    DrawImageBackMasked(c.x, c.y, image);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(back()[c.want[i]], i + 1) << "(" << c.x << "," << c.y << ") pixel " << i;
    }
    // Exactly four changed bytes: a pixel drawn both at its wrapped place and somewhere else would
    // fail here.
    EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), back()).size(), 4u);
  }
}

TEST_F(Blitter, DamagedImageDrawsOnlyItsCompleteRows) {
  ImageRec image = Image(4, 4, {1, 1, 1, 1, 2, 2});  // six pixels of sixteen
  DrawImageScreen(0, 0, image);
  EXPECT_EQ(screen()[3], 1);
  // Row 1 has two of its four pixels, so it is dropped whole: even its first pixel, a 2, is not
  // drawn.
  EXPECT_EQ(screen()[320], 0);
}

TEST_F(Blitter, PixelsWrapToo) {
  PutPixelBack(-1, 0, 7);
  PutPixelScreen(0, 205, 8);
  EXPECT_EQ(back()[65535], 7);
  EXPECT_EQ(GetPixelBack(-1, 0), 7);
  // Another name for the same byte: 319 - 320 = -1, which wraps to 65535.
  EXPECT_EQ(GetPixelBack(319, -1), 7);
  EXPECT_EQ(screen()[(320 * 205) & 0xFFFF], 8);
}

// Each coordinate is clamped to 0..319 or 0..199 and each pair is put in order by itself, so
// corners may come in any order. A box wholly outside is not dropped; it shrinks to the single
// pixel (0, 0).
TEST_F(Blitter, FillBoxBackClampsAndOrders) {
  struct Case {
    int x1, y1, x2, y2;
    int left, top, right, bottom;
  } cases[] = {
      {0, 0, 319, 199, 0, 0, 319, 199},    {319, 199, 0, 0, 0, 0, 319, 199},
      {-5, 10, 400, 250, 0, 10, 319, 199}, {50, 20, 40, 30, 40, 20, 50, 30},
      {-10, -10, -3, -3, 0, 0, 0, 0},  // wholly outside: clamped to the corner
  };
  for (const Case& c : cases) {
    std::memset(back(), 0, kScreenBytes);
    FillBoxBack(c.x1, c.y1, c.x2, c.y2, 3);
    int wrong = 0;
    // The walk covers the tail too, where y runs from 200 to 204 and nothing may be filled.
    for (int off = 0; off < kScreenBytes; ++off) {
      int x = off % 320, y = off / 320;
      bool inside = y <= 199 && x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
      // Counts unfilled pixels inside the box and filled ones outside it alike, giving one result
      // per case instead of 65536 checks.
      wrong += (back()[off] == 3) != inside;
    }
    EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(Blitter, FrameBoxBack) {
  FrameBoxBack(10, 10, 14, 13, 6);
  int count = 0;
  // The scan takes in one pixel of margin on every side, so an outline drawn too large is caught.
  for (int y = 9; y <= 14; ++y) {
    for (int x = 9; x <= 15; ++x) {
      bool edge =
          (x == 10 || x == 14 || y == 10 || y == 13) && x >= 10 && x <= 14 && y >= 10 && y <= 13;
      EXPECT_EQ(GetPixelBack(x, y) == 6, edge) << x << "," << y;
      count += GetPixelBack(x, y) == 6;
    }
  }
  // The box is 5 wide and 4 high: 2 * 5 + 2 * 4 less the 4 corners counted twice makes 14.
  EXPECT_EQ(count, 14);

  std::memset(back(), 0, kScreenBytes);
  FrameBoxBack(20, 5, 20, 9, 4);  // x1 = x2: one vertical line
  EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), back()).size(), 5u);
  for (int y = 5; y <= 9; ++y) EXPECT_EQ(GetPixelBack(20, y), 4);
}

// Both corners are inclusive, so 0..319 by 0..199 is 64000 bytes. Reversed corners are not
// swapped: the distance gives the size, |8 - 10| + 1 = 3, and the rectangle grows from the first
// corner.
TEST_F(Blitter, RectangleCopiesAndFills) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    size_t bytes;
  } cases[] = {
      {"whole screen", 0, 0, 319, 199, 64000},
      {"one pixel", 5, 5, 5, 5, 1},
      {"reversed corners", 10, 3, 8, 1, 9},  // 3 wide, 3 high from (10, 3)
  };
  // The reversed case has to stay last, because the checks after the loop read what its FillRect
  // left on the screen.
  for (const Case& c : cases) {
    std::memset(back(), 1, kScreenBytes);
    std::memset(screen(), 0, kScreenBytes);
    CopyBackToScreen(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).size(), c.bytes) << c.name;
    EXPECT_EQ(screen()[c.x1 + 320 * c.y1], 1) << c.name;

    std::memset(back(), 0, kScreenBytes);
    std::memset(screen(), 2, kScreenBytes);
    CopyScreenToBack(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), back()).size(), c.bytes) << c.name;

    std::memset(screen(), 0, kScreenBytes);
    FillRect(c.x1, c.y1, c.x2, c.y2, Target::kScreen, 9);
    EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), screen()).size(), c.bytes) << c.name;
  }
  // The reversed rectangle runs right and down from its first corner.
  EXPECT_EQ(screen()[12 + 320 * 5], 9);
  // The second corner stays untouched; sorting the corners would have filled it.
  EXPECT_EQ(screen()[8 + 320 * 1], 0);
}

TEST_F(Blitter, WideCopyOfTheViewportWindow) {
  // With a factor of 7 neighbouring bytes differ, and so do bytes one row apart (320 * 7 is 192
  // modulo 256), so a copy shifted by a column or a row is noticed.
  for (int i = 0; i < kScreenBytes; ++i) back()[i] = static_cast<uint8_t>(i * 7);
  CopyBackToScreenWide(4, 4, 167, 167);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool inside = x >= 4 && x <= 167 && y >= 4 && y <= 167;
      uint8_t want = inside ? back()[x + 320 * y] : 0;
      ASSERT_EQ(screen()[x + 320 * y], want) << x << "," << y;
    }
  }
}

TEST_F(Blitter, FillRectWrapsAcrossTheEndOfTheBlock) {
  FillRect(300, 204, 339, 205, Target::kBack, 5);
  const int start = (300 + 320 * 204) & 0xFFFF;  // 65580 - 65536 = 44
  EXPECT_EQ(start, 44);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(back()[start + i], 5);
  // Two rows of 40: the second starts at 44 + 320 = 364, also past the wrap.
  EXPECT_EQ(Changed(std::vector<uint8_t>(kScreenBytes, 0), back()).size(), 80u);
}

// The limit is 64000 free bytes, the size of the visible picture: one byte less ends the program,
// exactly that much is enough.
TEST_F(Blitter, StartBackBufferNeedsMemory) {
  platform.freeMemory = 63999;
  EXPECT_THROW(
      {
        try {
          StartBackBuffer();
        } catch (const ProgramExit& e) {
          EXPECT_EQ(e.code, 1);
          // Rethrown so that EXPECT_THROW still sees the exit after its code has been checked.
          throw;
        }
      },
      ProgramExit);
  EXPECT_EQ(platform.errors, "Graphics-Daemon Error: Insufficient memory.\n");
  platform.freeMemory = 64000;
  EXPECT_NO_THROW(StartBackBuffer());
}

TEST_F(Blitter, ClearBackBufferZeroesTheTailToo) {
  // The fixture hands over a zeroed buffer, so it has to be dirtied first for the clear to prove
  // anything.
  std::memset(back(), 4, kScreenBytes);
  ClearBackBuffer();
  EXPECT_TRUE(Changed(std::vector<uint8_t>(kScreenBytes, 0), back()).empty());
}

}  // namespace
