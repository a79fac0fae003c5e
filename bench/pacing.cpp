// The cost of waiting in the window backend: the CPU that the process uses,
// as a share of one core, while the program waits out 50 clock ticks.
//
//   MainLoopWait     the main loop's pacing wait: poll the keyboard, delay
//                    1 ms, until the tick changes (the screen stays still)
//   MainLoopDrawing  the same wait, with the screen changed every tick, so a
//                    frame is presented each time
//   BusyTickWait     a wait that polls the clock and keyboard with no delay
//                    (the fades' wait for the next tick)
//
// It needs a display (run it under xvfb-run); without one it reports an error.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"

namespace {

constexpr int kTicks = 50;

SdlPlatform* Window(std::string* reason) {
  static std::unique_ptr<SdlPlatform> platform;
  static bool tried = false;
  static std::string failure;
  if (!tried) {
    tried = true;
    SdlOptions options;
    options.nosound = true;
    platform = CreateSdlPlatform(options);
    InstallPlatform(platform.get());
    if (!platform->StartDisplay(&failure)) platform.reset();
  }
  *reason = failure;
  return platform.get();
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

enum class Wait { kMainLoop, kMainLoopDrawing, kBusy };

void WaitTicks(benchmark::State& state, Wait kind) {
  std::string reason;
  SdlPlatform* p = Window(&reason);
  if (p == nullptr) {
    state.SkipWithError(("no window: " + reason).c_str());
    return;
  }
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpuStart = ProcessCpuSeconds();
    auto wallStart = std::chrono::steady_clock::now();
    for (int tick = 0; tick < kTicks; ++tick) {
      if (kind == Wait::kMainLoopDrawing) {
        for (int i = 0; i < 64000; i += 7) p->screen[i] = static_cast<uint8_t>(p->screen[i] + 1);
      }
      uint8_t last = p->ClockTick();
      if (kind == Wait::kBusy) {
        while (p->ClockTick() == last && !p->KeyAvailable()) {
        }
      } else {
        do {
          p->KeyAvailable();
          p->DelayMs(1);
        } while (p->ClockTick() == last);
      }
    }
    cpu += ProcessCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["seconds_per_tick"] = wall / (kTicks * static_cast<double>(state.iterations()));
}

void MainLoopWait(benchmark::State& state) {
  WaitTicks(state, Wait::kMainLoop);
}
void MainLoopDrawing(benchmark::State& state) {
  WaitTicks(state, Wait::kMainLoopDrawing);
}
void BusyTickWait(benchmark::State& state) {
  WaitTicks(state, Wait::kBusy);
}

BENCHMARK(MainLoopWait)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MainLoopDrawing)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BusyTickWait)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
