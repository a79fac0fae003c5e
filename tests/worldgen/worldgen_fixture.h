// A headless machine with the state map generation works on.
#pragma once

#include <gtest/gtest.h>

#include "gfx/blitter.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/simulation.h"
#include "worldgen/height_field.h"
#include "worldgen/world_generation.h"

class WorldGenTest : public testing::Test {
 protected:
  void SetUp() override {
    // Goes in before the resets and StartBackBuffer, so that no set-up step meets the platform of
    // an earlier test, which is gone by now.
    InstallPlatform(&platform);
    ResetShellState();
    ResetSimState();
    ResetCensusState();
    ResetGfxState();
    ResetSimDisplay();
    ResetHeightField();
    ResetWorldGenState();
    StartBackBuffer();
    // Makes tests that never seed repeatable.
    SeedRandomWith(1);
  }

  HeadlessPlatform platform;
};
