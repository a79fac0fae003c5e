// A running simulation without data files, for the shell's tests: the headless
// platform, a flat land world with chosen bugs, plain fixture images and fonts,
// graphics on and the screens connected.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "shell/session.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A live Herbivore at world pixel (px, py) in slot n.
  void AddBug(int n, int px, int py);
  void KillBug(int n);
  // Handles command keys until the scripted keys are used up.
  void HandleAllKeys();

  HeadlessPlatform platform;
  World& world = ShellWorld();
};
