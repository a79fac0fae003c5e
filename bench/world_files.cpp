// Cost of making and keeping a world: one height field of the world's size,
// a whole new world (candidates until one is offered, accepted at once, then
// 500 hatched bugs), a save of the simulation file and a load from its bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/saved_simulation.h"
#include "gfx/blitter.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/simulation.h"
#include "sim/world.h"
#include "worldgen/height_field.h"
#include "worldgen/world_generation.h"

namespace {

// The benchmark's world, the interface's too (static storage: a World is
// large).
World& BenchWorld() {
  static World world;
  SetProgramWorld(&world);
  return world;
}

struct Setup {
  Setup() {
    InstallPlatform(&platform);
    ResetShellState();
    ResetWorld(BenchWorld());
    ResetGfxState();
    ResetHeightField();
    StartBackBuffer();
    SeedRandomWith(BenchWorld().Rng, 1);
  }
  HeadlessPlatform platform;
};

Setup& Machine() {
  static Setup setup;
  return setup;
}

void BM_HeightField250x180(benchmark::State& state) {
  World& world = BenchWorld();
  Machine();
  std::vector<uint8_t> image(320 * 200);
  for (auto _ : state) {
    GenerateHeightField(world, 0, 0, 249, 179, image.data(), 320, true, 2.0, false);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_HeightField250x180);

void BM_GenerateWorld(benchmark::State& state) {
  World& world = BenchWorld();
  Machine();
  for (auto _ : state) {
    GenerateWorld(world);  // the headless key read answers Enter: the first offer is kept
    benchmark::DoNotOptimize(world.Bugs);
  }
  state.counters["candidates"] = WorldGen.Candidates;
}
BENCHMARK(BM_GenerateWorld)->Unit(benchmark::kMillisecond);

std::string SavePath() {
  return "/tmp/larvium-bench-" + std::to_string(::getpid()) + ".SIM";
}

void BM_SaveSimulation(benchmark::State& state) {
  World& world = BenchWorld();
  Machine();
  GenerateWorld(world);
  const std::string path = SavePath();
  const SavedView view;
  std::string error;
  for (auto _ : state) {
    if (!SaveSimulationAs(world, view, path, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveSimulation)->Unit(benchmark::kMillisecond);

void BM_LoadSimulationFromBytes(benchmark::State& state) {
  World& world = BenchWorld();
  Machine();
  GenerateWorld(world);
  const std::string path = SavePath();
  const SavedView view;
  std::string error;
  if (!SaveSimulationAs(world, view, path, &error)) state.SkipWithError(error.c_str());
  std::ifstream in(path, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string text = std::move(whole).str();
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  std::remove(path.c_str());
  SavedView loadedView;
  for (auto _ : state) {
    LoadReport report;
    if (LoadSimulationFromBytes(world, loadedView, bytes.data(), bytes.size(), &report) !=
        LoadStatus::kLoaded)
      state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_LoadSimulationFromBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
