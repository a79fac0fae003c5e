// A headless machine for the button and dialog tests: four small fonts whose
// glyphs spell out their own character code (row 0 the high nibble, row 1 the
// low one, in the four leftmost columns), so a test can read back what was
// drawn; the screen at every key read; and the pointer as start-up leaves it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/pointer.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "screens/dialogs.h"
#include "sim/world.h"
#include "support/own_world.h"

// Keeps a copy of the visible screen each time a key is read.
class SnapshotPlatform : public HeadlessPlatform {
 public:
  int ReadKey() override {
    screens.emplace_back(screen, screen + 64000);
    return HeadlessPlatform::ReadKey();
  }
  std::vector<std::vector<uint8_t>> screens;
};

class DialogTest : public testing::Test {
 protected:
  static constexpr double kFrameMs = 1000.0 / 70;

  void SetUp() override {
    InstallPlatform(&platform);
    ResetShellState();
    ResetGfxState();
    ResetWorld(world);
    StartBackBuffer();
    SeedRandomWith(world.Rng, 1);
    InitFonts();
    const int sizes[5][2] = {{0, 0}, {5, 8}, {4, 6}, {4, 6}, {9, 12}};
    for (int slot = 1; slot <= 4; ++slot) {
      fonts[slot] = MakeFont(sizes[slot][0], sizes[slot][1]);
      Gfx.FontSlots[slot] = fonts[slot].get();
    }
    Gfx.FontCount = 4;
    InitPointer();
    HidePointer();
    ClearButtons();
  }
  void TearDown() override { InstallPlatform(nullptr); }

  static std::unique_ptr<FontBlock> MakeFont(int width, int height) {
    auto font = std::make_unique<FontBlock>();
    font->fill(0);
    (*font)[0] = static_cast<uint8_t>(width);
    (*font)[2] = static_cast<uint8_t>(height);
    for (int c = 33; c < 256; ++c) {
      (*font)[16 + 16 * c] = static_cast<uint8_t>(c & 0xF0);
      (*font)[16 + 16 * c + 1] = static_cast<uint8_t>((c & 0x0F) << 4);
    }
    return font;
  }

  // Reads n characters drawn in `colour` with a w-wide font at (x, y) of a
  // 64000-byte picture; a cell with no ink reads as a blank.
  static std::string ReadText(const uint8_t* picture, int x, int y, int n, int w, int colour) {
    std::string text;
    for (int k = 0; k < n; ++k) {
      int code = 0;
      for (int j = 0; j < 4; ++j) {
        int off = x + k * w + j + 320 * y;
        if (picture[off] == colour) code |= 0x80 >> j;
        if (picture[off + 320] == colour) code |= 0x08 >> j;
      }
      text += code == 0 ? ' ' : static_cast<char>(code);
    }
    return text;
  }
  std::string ReadScreen(int x, int y, int n, int colour, int w = 5) const {
    return ReadText(platform.screen, x, y, n, w, colour);
  }

  void FillScreenPattern() {
    for (int i = 0; i < kScreenBytes; ++i) ScreenMem()[i] = static_cast<uint8_t>(i * 13 + 7);
  }
  // A left (or other) click at (x, y): press at atMs, release a frame later.
  void Click(int x, int y, double atMs, int buttons = 1) {
    platform.PushMouse(x, y, buttons, atMs);
    platform.PushMouse(x, y, 0, atMs + 5 * kFrameMs);
  }

  SnapshotPlatform platform;
  OwnWorld own;
  World& world = *own.store;
  std::unique_ptr<FontBlock> fonts[5];
};
