// The views of a lived-in sandbox world, and the cast of every diet, gender
// and some colours on the grounds they must be seen on.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "album.h"
#include "files/resources.h"
#include "gfx/blitter.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "scenes.h"
#include "screens/screens.h"
#include "sim/sandbox.h"
#include "sim/simulation.h"
#include "sim/world.h"

namespace {

// 500 bugs hatched on a sandbox world that then runs 3000 ticks with the
// graphics off: a lived-in world, nothing drawn yet.
bool StartLivedInWorld(HeadlessPlatform& platform, World& world, const std::string& dataFolder) {
  if (!StartScene(platform, dataFolder)) return false;
  SeedRandomWith(world.Rng, 2026);
  // The land tiles' shades are drawn first, as a new world draws them; the
  // sandbox starts its world afresh, so they are put in after it.
  uint8_t variation[16][16];
  for (auto& column : variation) {
    for (auto& v : column) v = static_cast<uint8_t>(RandomInt(world, 15));
  }
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 11); });
  std::memcpy(world.TileVariation, variation, sizeof variation);
  HatchFirstBugs(world, 500);
  RunSandboxTicks(world, 3000);
  InstallScreens();
  Shell.GraphicsOn = true;
  Shell.SimRunning = true;
  return true;
}

int FirstLiveBug(const World& world) {
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (BugLive(world, n)) return n;
  }
  return 0;
}

// A live bug whose target is a live bug, preferring one that attacks or mates.
int BugWithTarget(const World& world) {
  int found = FirstLiveBug(world);
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (!BugLive(world, n) || !BugLive(world, world.BugExt[n].target)) continue;
    found = n;
    if (world.BugExt[n].action == kAttacking || world.BugExt[n].action == kMating) break;
  }
  return found;
}

// The centre of the most crowded spot of the world, by a coarse search.
void MostCrowdedCell(const World& world, int* cellX, int* cellY) {
  int most = -1;
  for (int cx = 2; cx < 248; cx += 3) {
    for (int cy = 2; cy < 178; cy += 3) {
      int here = 0;
      for (int n = 1; n <= kMaxBugs; ++n) {
        if (BugLive(world, n) && std::abs(world.Bugs[n].x / 128 - cx) <= 4 &&
            std::abs(world.Bugs[n].y / 128 - cy) <= 4) {
          ++here;
        }
      }
      if (here > most) {
        most = here;
        *cellX = cx;
        *cellY = cy;
      }
    }
  }
}

// A bug of colour code c gets this tint when it hatches.
uint8_t TintOf(int code) {
  return static_cast<uint8_t>((3 * code + 67) % 256);
}

}  // namespace

void ShootEveryView(Album& album, const std::string& dataFolder, int watchTicks) {
  HeadlessPlatform platform;
  SceneWorld scene;
  World& world = *scene.store;
  if (!StartLivedInWorld(platform, world, dataFolder)) return;

  // Viewport, following a bug, with the pointer in the window.
  Shell.ViewMode = 0;
  Shell.TrackedBug = static_cast<int16_t>(FirstLiveBug(world));
  Shell.LocatorCellX = Shell.LocatorCellY = -1;
  SetUpViewScreen();
  Plat().mouse.SetPosition(2 * 120, 120);
  RunSandboxTicks(world, 20);
  DrawViewport(Shell.ViewX, Shell.ViewY);
  album.Take(platform, "viewport_tracked");

  // The world's top-left corner, nothing tracked: walls on two edges.
  Shell.TrackedBug = 0;
  SetUpViewScreen();
  RunSandboxTicks(world, 1);
  DrawViewport(0, 0);
  album.Take(platform, "viewport_corner");

  Shell.ViewMode = 1;
  SetUpViewScreen();
  RunSandboxTicks(world, 50);
  album.Take(platform, "live_map");

  // Watch mode: a long run fills the recent blocks of the minutes history;
  // the hours history takes a sample only every 4096 ticks, so filling it
  // takes about a million ticks.
  Shell.GraphicsOn = false;
  RunSandboxTicks(world, watchTicks);
  Shell.GraphicsOn = true;
  for (int scale = 0; scale <= 1; ++scale) {
    const std::string name = scale == 0 ? "watch_hours" : "watch_minutes";
    Shell.ViewMode = 2;
    Shell.WatchTimeScale = static_cast<uint8_t>(scale);
    SetUpViewScreen();
    album.Take(platform, name + "_synchronizing");
    RunSandboxTicks(world, 32 - world.TickCount % 32);
    album.Take(platform, name);
  }

  // A crowded viewport, following a bug that is acting on another one.
  Shell.ViewMode = 0;
  Shell.TrackedBug = static_cast<int16_t>(BugWithTarget(world));
  SetUpViewScreen();
  RunSandboxTicks(world, 1);
  DrawViewport(Shell.ViewX, Shell.ViewY);
  album.Take(platform, "viewport_crowded");

  Shell.CrittersShown = true;
  DrawMapMode();
  album.Take(platform, "map_mode_bugs");
  // The map-mode cursor over the most crowded spot, as the map loop draws it.
  int crowdX = 0, crowdY = 0;
  MostCrowdedCell(world, &crowdX, &crowdY);
  DrawImageScreenMasked(crowdX - 2, crowdY - 2, Images.PointerImages[1]);
  album.Take(platform, "map_mode_cursor");
  Shell.CrittersShown = false;
  DrawMapMode();
  album.Take(platform, "map_mode_terrain");

  Shell.GraphicsOn = false;
  SetUpViewScreen();
  RunSandboxTicks(world, 64);
  album.Take(platform, "graphics_off");
  InstallPlatform(nullptr);
}

// Every diet and gender in four colours (dark green and green, the colours
// that used to vanish among plants, then red and white), first on bare land,
// then on the same land at its lushest and on high sand; and the inspector of
// one of them.
void ShootTheCast(Album& album, const std::string& dataFolder) {
  HeadlessPlatform platform;
  SceneWorld scene;
  World& world = *scene.store;
  if (!StartLivedInWorld(platform, world, dataFolder)) return;

  // An all-land block of 7 x 7 cells away from the world's edge.
  int blockX = 0, blockY = 0;
  for (int cx = 10; cx < 240 && blockX == 0; ++cx) {
    for (int cy = 10; cy < 170 && blockX == 0; ++cy) {
      bool land = true;
      for (int i = 0; i < 7 && land; ++i) {
        for (int j = 0; j < 7 && land; ++j) land = TerrainAt(world, cx + i, cy + j) > 0;
      }
      if (land) {
        blockX = cx;
        blockY = cy;
      }
    }
  }
  for (int n = 1; n <= 16; ++n) {
    if (BugLive(world, n)) ChainRemove(world, n);  // these slots take the cast below
  }
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (BugLive(world, n)) world.Bugs[n].hp = 0;  // an empty stage
  }
  const int left = 32 * blockX + 8, top = 32 * blockY + 8;  // world pixels
  const int codes[4] = {4, 8, 48, 63};
  const int diets[4] = {kHerbivore, kCarnivore, kOmnivore, kAbnormal};
  int slot = 1;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      BugRec& b = world.Bugs[slot];
      BugExtRec& e = world.BugExt[slot];
      b = BugRec{};
      e = BugExtRec{};
      b.x = static_cast<uint16_t>(4 * (left + 22 + 34 * col));
      b.y = static_cast<uint16_t>(4 * (top + 22 + 34 * row));
      b.hp = 3;  // MaxHp with every gene at 0
      b.energy = 6000;
      b.age = 30000;
      b.heading = static_cast<uint8_t>((row * 4 + col * 3) % 8);
      b.tint = TintOf(codes[row]);
      e.genes = static_cast<uint16_t>((col + row) % 2 ? 0x8000 : 0);
      e.traits = static_cast<uint16_t>(diets[col] << 6);
      ChainInsert(world, slot);
      ++slot;
    }
  }
  Shell.ViewMode = 0;
  Shell.TrackedBug = 0;
  // Bare earth at the land's own level, the same at its lushest, and bare
  // sand on the highest ground.
  const struct {
    int food, level;
    const char* name;
  } grounds[] = {{0, 0, "viewport_diets_bare"},
                 {255, 0, "viewport_diets_lush"},
                 {0, 15, "viewport_diets_sand"}};
  std::vector<uint8_t> levels;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) levels.push_back(world.AltMap[CellIndexOf(blockX + i, blockY + j)]);
  }
  for (const auto& ground : grounds) {
    for (int i = 0; i < 7; ++i) {
      for (int j = 0; j < 7; ++j) {
        const int cell = CellIndexOf(blockX + i, blockY + j);
        world.FoodMap[cell] = static_cast<uint8_t>(ground.food);
        const uint8_t own = levels[static_cast<size_t>(7 * i + j)];
        world.AltMap[cell] =
            ground.level == 0 ? own : static_cast<uint8_t>(ground.level << 4 | (own & 0x0F));
      }
    }
    SetUpViewScreen();
    ++world.TickCount;  // a census of a new tick draws the statistics panel
    RunCensus(world);
    Plat().mouse.SetPosition(2 * 300, 190);  // the pointer out of the way
    DrawViewport(left + 82, top + 82);
    album.Take(platform, ground.name);
  }
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      const int cell = CellIndexOf(blockX + i, blockY + j);
      world.AltMap[cell] = levels[static_cast<size_t>(7 * i + j)];
      world.FoodMap[cell] = 255;
    }
  }
  // The inspector of a green female Carnivore amid the cast.
  Shell.TrackedBug = 6;
  SetUpViewScreen();
  ++world.TickCount;
  RunCensus(world);
  DrawViewport(left + 82, top + 82);
  album.Take(platform, "inspector");
  InstallPlatform(nullptr);
}
