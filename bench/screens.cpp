// Cost of the screens that are redrawn while the simulation runs: one
// viewport frame over a crowded part of the world, one live-map redraw, and
// one Watch-mode plot.  Images and fonts are built in code at the sizes of
// the real data files, so the numbers do not depend on the art.
#include "screens/screens.h"

#include <benchmark/benchmark.h>

#include <array>

#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/sandbox.h"
#include "sim/simulation.h"
#include "sim/world.h"

namespace {

// The benchmark's world, the interface's too (static storage: a World is
// large).
World& BenchWorld() {
  static World world;
  SetProgramWorld(&world);
  return world;
}

ImageRec Filled(int w, int h, int value) {
  ImageRec image;
  image.lastX = static_cast<uint16_t>(w - 1);
  image.lastY = static_cast<uint16_t>(h - 1);
  image.pixels.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(value));
  return image;
}

// Roughly the real images' mix of opaque and transparent pixels.
ImageRec Speckled(int w, int h, int value, int every) {
  ImageRec image = Filled(w, h, 0);
  for (size_t i = 0; i < image.pixels.size(); i += static_cast<size_t>(every)) {
    image.pixels[i] = static_cast<uint8_t>(value);
  }
  return image;
}

std::array<FontBlock, 4> Fonts;

void SetUpWorld() {
  World& world = BenchWorld();
  static HeadlessPlatform platform;
  InstallPlatform(&platform);
  ResetShellState();
  ResetGfxState();
  ResetSimDisplay();
  StartBackBuffer();
  InitFonts();
  const int widths[4] = {5, 4, 4, 9};
  for (int slot = 1; slot <= 4; ++slot) {
    FontBlock& font = Fonts[slot - 1];
    font.fill(0x5A);  // every glyph row has pixels
    font[0] = static_cast<uint8_t>(widths[slot - 1]);
    font[1] = 0;
    font[2] = 8;
    font[3] = 0;
    Gfx.FontSlots[slot] = &font;
  }
  Gfx.FontCount = 4;
  ResetImageBanks();
  for (auto& image : Images.LogoImages) image = Filled(40, 40, 7);
  for (auto& image : Images.PointerImages) image = Speckled(8, 8, 15, 2);
  for (auto& image : Images.FrameImages) image = Filled(164, 164, 0);  // see-through overlay
  for (int v = 0; v < 4; ++v) {
    Images.LandTiles[v] = Filled(32, 32, 33 + v);
    Images.SpareTiles[v] = Filled(32, 32, 33);
    Images.WaterTiles[v] = Filled(32, 32, 30);
  }
  for (auto& image : Images.FoodSprites) image = Speckled(32, 32, 18, 5);
  Images.EdgeWalls[0] = Filled(32, 4, 24);
  Images.EdgeWalls[1] = Filled(4, 32, 24);
  for (auto& image : Images.BugSprites) image = Speckled(12, 12, 254, 2);

  SeedRandomWith(world.Rng, 7);
  for (auto& column : world.TileVariation) {
    for (auto& v : column) v = static_cast<uint8_t>(RandomInt(world, 15));
  }
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 3); });
  // First-generation bugs start in the north-west quarter: a full table
  // crowds the cells the viewport shows below.
  HatchFirstBugs(world, kMaxBugs);
  Shell.GraphicsOn = true;
  Shell.ViewMode = 0;
}

// Centre (world pixels) of the 5 x 5 cells holding the most live bugs.
struct Crowd {
  int centreX, centreY, bugs;
};
Crowd MostCrowdedView() {
  World& world = BenchWorld();
  static int count[kWorldWidth][kWorldHeight];
  for (auto& column : count) {
    for (int& c : column) c = 0;
  }
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (BugLive(world, n)) ++count[world.Bugs[n].x / 128][world.Bugs[n].y / 128];
  }
  Crowd best{82, 82, -1};
  for (int cx = 0; cx + 5 <= kWorldWidth; ++cx) {
    for (int cy = 0; cy + 5 <= kWorldHeight; ++cy) {
      int sum = 0;
      for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) sum += count[cx + i][cy + j];
      }
      if (sum > best.bugs) best = {32 * cx + 80, 32 * cy + 80, sum};
    }
  }
  return best;
}

void BM_ViewportFrame(benchmark::State& state) {
  SetUpWorld();
  const Crowd crowd = MostCrowdedView();
  for (auto _ : state) {
    DrawViewport(crowd.centreX, crowd.centreY);
    benchmark::DoNotOptimize(Plat().screen[4 + 320 * 4]);
  }
  state.counters["bugs_in_view"] = crowd.bugs;
}
BENCHMARK(BM_ViewportFrame);

void BM_LiveMapRedraw(benchmark::State& state) {
  SetUpWorld();
  Shell.ViewMode = 1;
  BuildMapPalette();
  for (auto _ : state) {
    DrawLiveMap();
    benchmark::DoNotOptimize(Plat().screen[0]);
  }
}
BENCHMARK(BM_LiveMapRedraw);

void BM_WatchGraph(benchmark::State& state) {
  World& world = BenchWorld();
  SetUpWorld();
  Shell.ViewMode = 2;
  for (int s = 0; s < kHistorySeries; ++s) {
    for (int q = 0; q < kHistorySamples; ++q) {
      world.Census.PopHistoryLinear[s][q] = static_cast<uint16_t>((q * 37 + s * 500) % 4000);
    }
  }
  for (auto _ : state) {
    DrawWatchGraph();
    benchmark::DoNotOptimize(Plat().screen[32 + 320 * 4]);
  }
}
BENCHMARK(BM_WatchGraph);

}  // namespace

BENCHMARK_MAIN();
