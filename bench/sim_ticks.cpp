// Ticks a second of the simulation with graphics off, on a fixed sandbox
// world, at 500, 2000 and a full 4000-bug table, and on a world that grew to
// the cap by itself.  Besides the whole tick it times the three parts
// separately (the bug loop, the census, a food regrowth pass) so a report can
// say where the time goes.
//
// The world changes as it runs (the held table grazes its food down, and
// hungry bugs cost more), so the tick benchmarks run a fixed number of ticks
// from their set-up: the figure then covers the same ticks on every run,
// however long the framework would otherwise choose to run.
//
// The benchmarks that do untimed work between ticks (holding the table at its
// size, the census of the bug loop's runs) time the tick themselves with the
// steady clock.  Pausing and resuming the framework's timer each read the
// thread's CPU time, and on this machine each such read is a system call of
// about a microsecond, part of which lands inside the timed stretch.
#include <benchmark/benchmark.h>

#include <chrono>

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

HeadlessPlatform gPlatform;

// Times one call of f and reports it as the iteration's time; returns the
// seconds it took.
template <class F>
double TimeIteration(benchmark::State& state, F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetIterationTime(seconds);
  return seconds;
}

// Rates over the timed stretches only.
void ReportRates(benchmark::State& state, int64_t bugTicks, double seconds) {
  state.counters["bug_ticks_per_s"] = static_cast<double>(bugTicks) / seconds;
  state.counters["ticks_per_s"] = static_cast<double>(state.iterations()) / seconds;
}

// A world with `bugs` first-generation bugs, warmed up for a few hundred
// ticks, then brought back to exactly `bugs` live bugs.
void HoldPopulation(int bugs) {
  World& world = BenchWorld();
  while (world.Census.Population < bugs) HatchBug(world, 0, 0);
  for (int n = kMaxBugs; n >= 1 && world.Census.Population > bugs; --n) {
    if (world.Bugs[n].hp == 0) continue;
    DamageBug(world, n, 255);
    RunCensus(world);
  }
}

void SetUpWorld(int bugs) {
  World& world = BenchWorld();
  InstallPlatform(&gPlatform);
  ResetShellState();
  ResetSimDisplay();
  SeedRandomWith(world.Rng, 42);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 7); });
  HatchFirstBugs(world, bugs);
  RunSandboxTicks(world, 300);
  HoldPopulation(bugs);
}

void TickAt(benchmark::State& state) {
  World& world = BenchWorld();
  const int bugs = static_cast<int>(state.range(0));
  SetUpWorld(bugs);
  int64_t bugTicks = 0;
  double seconds = 0;
  for (auto _ : state) {
    // Keep the table at its size so every iteration measures the same load.
    if (world.Census.Population != bugs) HoldPopulation(bugs);
    bugTicks += world.Census.Population;
    seconds += TimeIteration(state, [&] { RunSimulationTick(world); });
  }
  ReportRates(state, bugTicks, seconds);
}
BENCHMARK(TickAt)->Arg(500)->Arg(2000)->Arg(4000)->Iterations(10000)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

// A world left to itself: 500 first bugs on another sandbox world, grown for
// 50,000 ticks (by then it has been at the 4000-bug cap for a long time),
// then 5000 ticks with nothing held.
void TickAtCap(benchmark::State& state) {
  World& world = BenchWorld();
  InstallPlatform(&gPlatform);
  ResetShellState();
  ResetSimDisplay();
  SeedRandomWith(world.Rng, 1);
  BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 1); });
  HatchFirstBugs(world, 500);
  for (int i = 0; i < 50000; ++i) RunSimulationTick(world);
  int64_t bugTicks = 0;
  double seconds = 0;
  for (auto _ : state) {
    bugTicks += world.Census.Population;
    seconds += TimeIteration(state, [&] { RunSimulationTick(world); });
  }
  state.counters["bugs"] = static_cast<double>(bugTicks) / static_cast<double>(state.iterations());
  ReportRates(state, bugTicks, seconds);
}
BENCHMARK(TickAtCap)->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bug loop alone (what RunSimulationTick does before the census).
void BugLoopAt(benchmark::State& state) {
  World& world = BenchWorld();
  const int bugs = static_cast<int>(state.range(0));
  SetUpWorld(bugs);
  for (auto _ : state) {
    if (world.Census.Population != bugs) HoldPopulation(bugs);
    TimeIteration(state, [&] { TickEveryBug(world); });
    ++world.TickCount;
    RunCensus(world);
    if ((world.TickCount & 127) == 5) RegrowFood(world);
    if ((world.TickCount & 127) == 73) RebuildCellIndex(world);
  }
}
BENCHMARK(BugLoopAt)->Arg(4000)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void CensusAt(benchmark::State& state) {
  World& world = BenchWorld();
  SetUpWorld(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ++world.TickCount;
    RunCensus(world);
  }
}
BENCHMARK(CensusAt)->Arg(4000)->Unit(benchmark::kMicrosecond);

void RegrowFoodPass(benchmark::State& state) {
  World& world = BenchWorld();
  SetUpWorld(4000);
  for (auto _ : state) {
    for (int i = 0; i < kCellCount; ++i) world.FoodMap[i] /= 2;  // room to grow
    TimeIteration(state, [&] { RegrowFood(world); });
  }
}
BENCHMARK(RegrowFoodPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
