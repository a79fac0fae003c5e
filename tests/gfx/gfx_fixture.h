// A headless screen with a zeroed back buffer, for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/blitter.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/shell_state.h"

// Gives each test its own platform and freshly reset state. The platform is a member, so TearDown
// uninstalls it before it is destroyed.
class GfxTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    ResetShellState();
    ResetGfxState();
    StartBackBuffer();
  }
  void TearDown() override { InstallPlatform(nullptr); }

  static std::vector<uint8_t> Snapshot(const uint8_t* mem) {
    return std::vector<uint8_t>(mem, mem + kScreenBytes);
  }
  // Offsets at which the two 64 KiB snapshots differ.
  static std::vector<int> Changed(const std::vector<uint8_t>& before, const uint8_t* after) {
    std::vector<int> offsets;
    for (int i = 0; i < kScreenBytes; ++i) {
      if (before[i] != after[i]) offsets.push_back(i);
    }
    return offsets;
  }
  // ImageRec stores the last column and row, not the size: width 4 becomes lastX 3. The pixel
  // count is not checked against the size, which lets a test build a damaged image from too few
  // pixels.
  static ImageRec Image(int width, int height, std::vector<uint8_t> pixels) {
    ImageRec image;
    image.lastX = static_cast<uint16_t>(width - 1);
    image.lastY = static_cast<uint16_t>(height - 1);
    image.pixels = std::move(pixels);
    return image;
  }

  uint8_t* screen() { return ScreenMem(); }
  uint8_t* back() { return Gfx.BackBuffer; }

  HeadlessPlatform platform;
};
