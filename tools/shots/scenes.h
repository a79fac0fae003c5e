// The scenes the shots are taken of, each on a sandbox world of its own with
// the data files the build wrote.
#pragma once

#include <memory>
#include <string>

#include "program/shell_state.h"
#include "sim/world.h"

class Album;

// The world a scene draws: on the heap (it is large), and the program's world
// (the one the screens show) while the scene lasts.
struct SceneWorld {
  SceneWorld() { SetProgramWorld(store.get()); }
  ~SceneWorld() { SetProgramWorld(nullptr); }
  SceneWorld(const SceneWorld&) = delete;
  SceneWorld& operator=(const SceneWorld&) = delete;
  std::unique_ptr<World> store = std::make_unique<World>();
};

class HeadlessPlatform;

// Installs the platform, resets the program's state and loads the fonts,
// palette and images from the data files in dataFolder; false, with a
// message, when they cannot be read.
bool StartScene(HeadlessPlatform& platform, const std::string& dataFolder);

// The viewport (tracked, at the world's corner, crowded), the live map,
// Watch mode on both scales after watchTicks more ticks, map mode with and
// without its bugs and its cursor, and graphics off.
void ShootEveryView(Album& album, const std::string& dataFolder, int watchTicks);
// Every diet and gender in four colours on bare land, on the same land at its
// lushest and on high sand, and the inspector of one of them.
void ShootTheCast(Album& album, const std::string& dataFolder);
// The four dialogs over the viewport, and a small button held down.
void ShootTheDialogs(Album& album, const std::string& dataFolder);
