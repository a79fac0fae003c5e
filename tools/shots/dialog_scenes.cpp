// The four dialogs over the viewport screen, each shot as it stands when the
// dialog reads its answer key.
#include <functional>
#include <string>

#include "album.h"
#include "gfx/pointer.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "scenes.h"
#include "screens/dialogs.h"
#include "screens/screens.h"
#include "sim/sandbox.h"

namespace {

// Takes the pending shot when the dialog reads its next key.
class ShotPlatform : public HeadlessPlatform {
 public:
  explicit ShotPlatform(Album& album) : album_(album) {}
  int ReadKey() override {
    if (!pending.empty()) {
      album_.Take(*this, pending);
      pending.clear();
    }
    return HeadlessPlatform::ReadKey();
  }
  std::string pending;

 private:
  Album& album_;
};

}  // namespace

void ShootTheDialogs(Album& album, const std::string& dataFolder) {
  ShotPlatform platform(album);
  SceneWorld scene;
  World& world = *scene.store;
  if (!StartScene(platform, dataFolder)) return;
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
    platform.pending = std::string("dialog_") + d.name;
    platform.PushKey(kKeyEsc, platform.NowMs() + 100);
    d.show();
    if (!platform.pending.empty()) album.Get(platform.pending);  // never read a key
  }

  // A small button held down under the pointer.
  platform.pending = "dialog_configuration_pressed";
  platform.PushMouse(47, 45, 1, platform.NowMs() + 50);
  platform.PushKey('Q', platform.NowMs() + 100);
  platform.PushMouse(47, 45, 0, platform.NowMs() + 150);
  platform.PushKey(kKeyEsc, platform.NowMs() + 200);
  ShowConfiguration();
  if (!platform.pending.empty()) album.Get(platform.pending);
  InstallPlatform(nullptr);
}
