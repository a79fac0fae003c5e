// Screenshots of every view on a sandbox world with the real data files, for a
// person to look at.  Runs only when LARVIUM_SHOTS names a folder to write
// into (for example LARVIUM_SHOTS=/tmp/shots); otherwise it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/container.h"
#include "files/resources.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_writer.h"
#include "screens/built_data.h"
#include "screens/screens.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/sandbox.h"
#include "sim/simulation.h"

namespace {

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("LARVIUM_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP() << "set LARVIUM_SHOTS to a folder";
    dir_ = folder;
    std::filesystem::create_directories(dir_);
    InstallPlatform(&platform_);
    ResetShellState();
    ResetGfxState();
    ResetSimDisplay();
    LoadBuiltDataFiles();
    if (HasFatalFailure()) return;

    SeedRandomWith(2026);
    for (auto& column : Shell.TileVariation) {
      for (auto& v : column) v = static_cast<uint8_t>(RandomInt(15));
    }
    BuildSandboxWorld([](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 11); });
    HatchFirstBugs(500);
    RunSandboxTicks(3000);  // graphics off: a lived-in world, nothing drawn
    InstallScreens();
    Shell.GraphicsOn = true;
    Shell.SimRunning = true;
  }

  void Shot(const std::string& name) {
    std::string error;
    EXPECT_TRUE(platform_.WriteScreenshot(dir_ + "/" + name + ".png", &error)) << error;
    // A three times larger copy, easier to look at.
    constexpr int kScale = 3;
    std::vector<uint8_t> big(kScreenWidth * kScale * kScreenHeight * kScale);
    for (int y = 0; y < kScreenHeight * kScale; ++y) {
      for (int x = 0; x < kScreenWidth * kScale; ++x) {
        big[y * kScreenWidth * kScale + x] =
            platform_.screen[(y / kScale) * kScreenWidth + x / kScale];
      }
    }
    EXPECT_TRUE(WriteIndexedPng(dir_ + "/" + name + "_x3.png", big.data(), kScreenWidth * kScale,
                                kScreenHeight * kScale, platform_.colourRegisters, &error))
        << error;
  }

  int FirstLiveBug() const {
    for (int n = 1; n <= kMaxBugs; ++n) {
      if (BugLive(n)) return n;
    }
    return 0;
  }

  // A live bug whose target is a live bug, preferring one that attacks or mates.
  int BugWithTarget() const {
    int found = FirstLiveBug();
    for (int n = 1; n <= kMaxBugs; ++n) {
      if (!BugLive(n) || !BugLive(Sim.BugExt[n].target)) continue;
      found = n;
      if (Sim.BugExt[n].action == kAttacking || Sim.BugExt[n].action == kMating) break;
    }
    return found;
  }

  HeadlessPlatform platform_;
  std::string dir_;
};

TEST_F(Screenshots, EveryView) {
  // Viewport, following a bug, with the pointer in the window.
  Shell.ViewMode = 0;
  Shell.TrackedBug = static_cast<int16_t>(FirstLiveBug());
  Shell.LocatorCellX = Shell.LocatorCellY = -1;
  SetUpViewScreen();
  Plat().mouse.SetPosition(2 * 120, 120);
  RunSandboxTicks(20);
  DrawViewport(Shell.ViewX, Shell.ViewY);
  Shot("viewport_tracked");

  // The world's top-left corner, nothing tracked: walls on two edges.
  Shell.TrackedBug = 0;
  SetUpViewScreen();
  RunSandboxTicks(1);
  DrawViewport(0, 0);
  Shot("viewport_corner");

  Shell.ViewMode = 1;
  SetUpViewScreen();
  RunSandboxTicks(50);
  Shot("live_map");

  // Watch mode: a long run fills the recent blocks of the minutes history;
  // the hours history takes a sample only every 4096 ticks, so filling it
  // takes about a million ticks (LARVIUM_SHOTS_TICKS sets the run's length).
  const char* ticks = std::getenv("LARVIUM_SHOTS_TICKS");
  Shell.GraphicsOn = false;
  RunSandboxTicks(ticks ? std::atoi(ticks) : 40000);
  Shell.GraphicsOn = true;
  for (int scale = 0; scale <= 1; ++scale) {
    Shell.ViewMode = 2;
    Shell.WatchTimeScale = static_cast<uint8_t>(scale);
    SetUpViewScreen();
    Shot(scale == 0 ? "watch_hours_synchronizing" : "watch_minutes_synchronizing");
    RunSandboxTicks(32 - Shell.TickCount % 32);
    Shot(scale == 0 ? "watch_hours" : "watch_minutes");
  }

  // A crowded viewport, following a bug that is acting on another one.
  Shell.ViewMode = 0;
  Shell.TrackedBug = static_cast<int16_t>(BugWithTarget());
  SetUpViewScreen();
  RunSandboxTicks(1);
  DrawViewport(Shell.ViewX, Shell.ViewY);
  Shot("viewport_crowded");

  Shell.CrittersShown = true;
  DrawMapMode();
  Shot("map_mode_bugs");
  Shell.CrittersShown = false;
  DrawMapMode();
  Shot("map_mode_terrain");

  Shell.GraphicsOn = false;
  SetUpViewScreen();
  RunSandboxTicks(64);
  Shot("graphics_off");
}

}  // namespace
