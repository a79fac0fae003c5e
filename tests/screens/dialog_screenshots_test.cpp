// Pictures of the four dialogs over the viewport screen, drawn with the real
// data files, for a person to look at.  Runs only when LARVIUM_SHOTS names a
// folder to write into (for example LARVIUM_SHOTS=/tmp/shots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/container.h"
#include "files/resources.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/pointer.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_writer.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "screens/built_data.h"
#include "screens/dialogs.h"
#include "screens/screens.h"
#include "sim/sandbox.h"
#include "sim/simulation.h"
#include "support/own_world.h"

namespace {

// Writes the screen as it stands when the dialog reads its answer key.
class ShotPlatform : public HeadlessPlatform {
 public:
  int ReadKey() override {
    if (!pending.empty()) {
      std::string error;
      written = WriteScreenshot(pending + ".png", &error);
      EXPECT_TRUE(written) << error;
      // A three times larger copy, easier to look at.
      constexpr int kScale = 3;
      std::vector<uint8_t> big(kScreenWidth * kScale * kScreenHeight * kScale);
      for (int y = 0; y < kScreenHeight * kScale; ++y) {
        for (int x = 0; x < kScreenWidth * kScale; ++x) {
          big[y * kScreenWidth * kScale + x] = screen[(y / kScale) * kScreenWidth + x / kScale];
        }
      }
      EXPECT_TRUE(WriteIndexedPng(pending + "_x3.png", big.data(), kScreenWidth * kScale,
                                  kScreenHeight * kScale, colourRegisters, &error))
          << error;
      pending.clear();
    }
    return HeadlessPlatform::ReadKey();
  }
  std::string pending;
  bool written = false;
};

TEST(DialogScreenshots, EveryDialog) {
  const char* folder = std::getenv("LARVIUM_SHOTS");
  if (folder == nullptr || *folder == 0) GTEST_SKIP() << "set LARVIUM_SHOTS to a folder";
  const std::string dir = folder;
  std::filesystem::create_directories(dir);

  ShotPlatform platform;
  OwnWorld own;
  World& world = *own.store;
  InstallPlatform(&platform);
  ResetShellState();
  ResetGfxState();
  ResetSimDisplay();
  ASSERT_NO_FATAL_FAILURE(LoadBuiltDataFiles());
  InitPointer();
  HidePointer();

  SeedRandomWith(world.Rng, 7);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 11); });
  HatchFirstBugs(world, 500);
  RunSandboxTicks(world, 500);
  InstallScreens();
  Shell.GraphicsOn = true;
  Shell.SimRunning = true;
  Shell.ViewMode = 0;
  SetUpViewScreen();
  RunSandboxTicks(world, 2);
  DrawViewport(Shell.ViewX, Shell.ViewY);

  const struct {
    const char* name;
    std::function<void()> show;
  } dialogs[] = {
      {"about", ShowAbout},
      {"free_memory", ShowFreeMemory},
      {"help", ShowHelp},
      {"configuration", ShowConfiguration},
  };
  for (const auto& d : dialogs) {
    platform.pending = dir + "/dialog_" + d.name;
    platform.written = false;
    platform.PushKey(kKeyEsc, platform.NowMs() + 100);
    d.show();
    EXPECT_TRUE(platform.written) << d.name;
  }

  // A small button held down under the pointer.
  platform.pending = dir + "/dialog_configuration_pressed";
  platform.PushMouse(47, 45, 1, platform.NowMs() + 50);
  platform.PushKey('Q', platform.NowMs() + 100);
  platform.PushMouse(47, 45, 0, platform.NowMs() + 150);
  platform.PushKey(kKeyEsc, platform.NowMs() + 200);
  ShowConfiguration();
  EXPECT_TRUE(platform.written);
  InstallPlatform(nullptr);
}

}  // namespace
