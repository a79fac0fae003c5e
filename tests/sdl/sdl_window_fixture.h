// A real window of the SDL backend at scale 2 for one test.  Without a
// display the test is skipped, unless LARVIUM_REQUIRE_DISPLAY is set (the
// run under the virtual X server), where a missing window fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"

class SdlWindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    const bool required = std::getenv("LARVIUM_REQUIRE_DISPLAY") != nullptr;
    if (display == nullptr || *display == '\0') {
      if (required) FAIL() << "no DISPLAY although one is required";
      GTEST_SKIP() << "no display";
    }
    setenv("SDL_VIDEODRIVER", "x11", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlOptions options;
    options.scale = 2;
    platform = CreateSdlPlatform(options);
    InstallPlatform(platform.get());
    std::string reason;
    if (!platform->StartDisplay(&reason)) {
      if (required) FAIL() << "no window: " << reason;
      GTEST_SKIP() << "no window: " << reason;
    }
  }
  void TearDown() override {
    if (platform) platform->CloseDisplay();
    InstallPlatform(nullptr);
  }

  std::unique_ptr<SdlPlatform> platform;
};
