// The cost of the experiment outputs on a world of 4000 bugs: one sample
// (the gene count over the table and its four CSV lines), and whole ticks
// with the outputs of --stats-every 100 --genes and --stats-every 1 --genes
// against ticks with none.  The tick benchmarks each run 128 ticks from the
// same saved state and time them with the steady clock, so they compare like
// with like; run them with --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=N so that the machine's load falls on all alike.
// bench/experiment_outputs.sh times whole runs of the program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "experiment/experiment.h"
#include "experiment/gene_stats.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/census_state.h"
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

// A world that fills the table, then a few hundred ticks so it is lived in.
struct Snapshot {
  std::unique_ptr<World> world = std::make_unique<World>();
  ShellState shell;
};

const Snapshot& FullWorld() {
  World& world = BenchWorld();
  static HeadlessPlatform platform;
  static Snapshot* snapshot = nullptr;
  InstallPlatform(&platform);
  if (!snapshot) {
    ResetShellState();
    ResetSimDisplay();
    SeedRandomWith(world.Rng, 1);
    BuildSandboxWorld(world, [](int cx, int cy) { return SandboxTerrainLevel(cx, cy, 1); });
    HatchFirstBugs(world, 4000);
    RunSandboxTicks(world, 300);
    snapshot = new Snapshot;
    CopyWorldInto(*snapshot->world, world);
    snapshot->shell = Shell;
  }
  return *snapshot;
}

void Restore(const Snapshot& s) {
  World& world = BenchWorld();
  CopyWorldInto(world, *s.world);
  Shell = s.shell;
}

void BM_CountGeneStats(benchmark::State& state) {
  World& world = BenchWorld();
  Restore(FullWorld());
  DietGeneStats stats[4];
  for (auto _ : state) {
    CountGeneStats(world, stats);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_CountGeneStats);

void BM_GenesCsvLines(benchmark::State& state) {
  World& world = BenchWorld();
  Restore(FullWorld());
  DietGeneStats stats[4];
  CountGeneStats(world, stats);
  for (auto _ : state) benchmark::DoNotOptimize(GenesCsvLines(123456, stats));
}
BENCHMARK(BM_GenesCsvLines);

// 128 ticks from the snapshot as the main loop runs them (each followed by
// the experiment's record of its census, which every run keeps for the
// summary); range(0) is the --stats-every rhythm with --stats and --genes,
// 0 for no output files.
void BM_Ticks(benchmark::State& state) {
  World& world = BenchWorld();
  const Snapshot& snapshot = FullWorld();
  const std::string dir = "/tmp/larvium-bench-lines-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  ExperimentOptions options;
  if (state.range(0) > 0) {
    options.statsEvery = static_cast<uint64_t>(state.range(0));
    options.statsPath = dir + "/s.csv";
    options.genesPath = dir + "/g.csv";
  }
  std::string error;
  for (auto _ : state) {
    Restore(snapshot);
    OpenExperimentOutputs(options, &error);
    StartExperimentRun(world);
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < 128; ++t) {
      RunSimulationTick(world);
      RecordExperimentTick(world);
    }
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    FinishExperimentOutputs(world, 1, RunEnding{"ticks", ""}, &error);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Ticks)->Arg(0)->Arg(100)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
