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
#include "worldgen/height_field.h"
#include "worldgen/world_generation.h"

namespace {

struct Setup {
  Setup() {
    InstallPlatform(&platform);
    ResetShellState();
    ResetSimState();
    ResetCensusState();
    ResetGfxState();
    ResetHeightField();
    StartBackBuffer();
    SeedRandomWith(1);
  }
  HeadlessPlatform platform;
};

Setup& Machine() {
  static Setup setup;
  return setup;
}

void BM_HeightField250x180(benchmark::State& state) {
  Machine();
  std::vector<uint8_t> image(320 * 200);
  for (auto _ : state) {
    GenerateHeightField(0, 0, 249, 179, image.data(), 320, true, 2.0, false);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_HeightField250x180);

void BM_GenerateWorld(benchmark::State& state) {
  Machine();
  for (auto _ : state) {
    GenerateWorld();  // the headless key read answers Enter: the first offer is kept
    benchmark::DoNotOptimize(Sim.Bugs);
  }
  state.counters["candidates"] = WorldGen.Candidates;
}
BENCHMARK(BM_GenerateWorld)->Unit(benchmark::kMillisecond);

std::string SavePath() {
  return "/tmp/larvium-bench-" + std::to_string(::getpid()) + ".SIM";
}

void BM_SaveSimulation(benchmark::State& state) {
  Machine();
  GenerateWorld();
  const std::string path = SavePath();
  std::string error;
  for (auto _ : state) {
    if (!SaveSimulationAs(path, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveSimulation)->Unit(benchmark::kMillisecond);

void BM_LoadSimulationFromBytes(benchmark::State& state) {
  Machine();
  GenerateWorld();
  const std::string path = SavePath();
  std::string error;
  if (!SaveSimulationAs(path, &error)) state.SkipWithError(error.c_str());
  std::ifstream in(path, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string text = std::move(whole).str();
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  std::remove(path.c_str());
  for (auto _ : state) {
    LoadReport report;
    if (LoadSimulationFromBytes(bytes.data(), bytes.size(), &report) != LoadStatus::kLoaded)
      state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_LoadSimulationFromBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
