// A headless machine with the state map generation works on.
#pragma once

#include <gtest/gtest.h>

#include "gfx/blitter.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/simulation.h"
#include "support/own_world.h"
#include "worldgen/height_field.h"
#include "worldgen/world_generation.h"

// Gives each test a newly built platform and world, and resets the state around them before its
// body runs.
class WorldGenTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    ResetShellState();
    ResetWorld(world);
    ResetGfxState();
    ResetSimDisplay();
    ResetHeightField();
    ResetWorldGenState();
    StartBackBuffer();
    // Seeded after ResetWorld has handled the same world, so each test starts from one fixed seed.
    SeedRandomWith(world.Rng, 1);
  }

  HeadlessPlatform platform;
  OwnWorld own;
  // Declared after own, because members initialise in declaration order and this binds to its
  // store.
  World& world = *own.store;
};
