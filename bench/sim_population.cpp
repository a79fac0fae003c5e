// Long runs of the sandbox world: how the populations develop over many
// ticks for several seeds.  Prints, per seed, the counts every 10000 ticks,
// the peaks and whether the ecosystem lasted.
//
//   bench_sim_population [ticks] [seeds]     (defaults 100000 and 5)
#include <chrono>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

int main(int argc, char** argv) {
  World& world = BenchWorld();
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 5;
  HeadlessPlatform platform;
  InstallPlatform(&platform);
  for (int seed = 1; seed <= seeds; ++seed) {
    ResetShellState();
    ResetSimDisplay();
    SeedRandomWith(world.Rng, static_cast<uint64_t>(seed));
    BuildSandboxWorld(world, [seed](int cx, int cy) {
      return SandboxTerrainLevel(cx, cy, static_cast<uint32_t>(seed));
    });
    HatchFirstBugs(world, 500);
    int peakHerb = 0, peakCarn = 0, peakOmni = 0, peakAbno = 0, ran = 0;
    const auto start = std::chrono::steady_clock::now();
    std::printf("seed %d\n%8s %6s %6s %6s %6s %6s\n", seed, "tick", "total", "herb", "carn", "omni",
                "abno");
    for (int t = 1; t <= ticks; ++t) {
      RunSimulationTick(world);
      ran = t;
      if (world.Census.PopHerb > peakHerb) peakHerb = world.Census.PopHerb;
      if (world.Census.PopCarn > peakCarn) peakCarn = world.Census.PopCarn;
      if (world.Census.PopOmni > peakOmni) peakOmni = world.Census.PopOmni;
      if (world.Census.PopAbno > peakAbno) peakAbno = world.Census.PopAbno;
      if (t % 10000 == 0 || world.Census.Population == 0) {
        std::printf("%8d %6d %6d %6d %6d %6d\n", t, world.Census.Population, world.Census.PopHerb,
                    world.Census.PopCarn, world.Census.PopOmni, world.Census.PopAbno);
      }
      if (world.Census.Population == 0) break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("peak %d (herb %d carn %d omni %d abno %d); %s after %d ticks; %.0f ticks/s\n\n",
                world.Census.PopMax, peakHerb, peakCarn, peakOmni, peakAbno,
                world.Census.Population > 0 ? "alive" : "extinct", ran, ran / seconds);
  }
  return 0;
}
