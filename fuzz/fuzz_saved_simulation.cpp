// Arbitrary bytes as a saved simulation, then a few ticks of the world they
// hold.  The loader must refuse them or load and repair them; either way,
// afterwards every value that indexes the tables is in range and every cell
// chain is finite and consistent, and a loaded world must run (under the
// sanitizers) and stay so.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "files/saved_simulation.h"
#include "platform/headless/headless_platform.h"
#include "program/shell_state.h"
#include "sim/census_state.h"
#include "sim/simulation.h"
#include "sim/world.h"

namespace {

// Enough to pass the food regrowth or the chain rebuild when the file's
// tick count is near them, and cheap enough for many inputs a second.
constexpr int kTicks = 3;

HeadlessPlatform* Machine() {
  static HeadlessPlatform platform;
  InstallPlatform(&platform);
  return &platform;
}

bool InRange(int v, int low, int high) {
  return v >= low && v <= high;
}

bool StateConsistent(const World& world, const SavedView& view) {
  if (!InRange(view.TrackedBug, 0, kMaxBugs) || view.ViewMode > 2 || view.WatchTimeScale > 1)
    return false;
  int live = 0;
  for (int n = 0; n < kBugSlots; ++n) {
    const BugRec& b = world.Bugs[n];
    const BugExtRec& e = world.BugExt[n];
    if (!InRange(e.target, 0, kMaxBugs) || !InRange(e.chainPrev, 0, kMaxBugs) ||
        !InRange(e.chainNext, 0, kMaxBugs) || b.heading > 7 || e.action > 6)
      return false;
    if (n == 0 || b.hp == 0) continue;
    ++live;
    if (!InRange(b.x, kMinPos, kMaxPosX) || !InRange(b.y, kMinPos, kMaxPosY) ||
        b.hp > MaxHp(world, n) || !InRange(b.energy, 0, MaxEnergy(world, n)))
      return false;
  }
  int chained = 0;
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    for (int cy = 0; cy < kWorldHeight; ++cy) {
      for (int n = CellHead(world, cx, cy), steps = 0; n != 0; n = world.BugExt[n].chainNext) {
        if (++steps > kMaxBugs || !BugLive(world, n)) return false;
        if (world.Bugs[n].x / 128 != cx || world.Bugs[n].y / 128 != cy) return false;
        ++chained;
      }
    }
  }
  return chained == live;
}

// The fuzzer's one world, on the heap (it is large), and the program's world.
World& TheWorld() {
  static const std::unique_ptr<World> world = [] {
    auto made = std::make_unique<World>();
    SetProgramWorld(made.get());
    return made;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Machine();
  ResetShellState();
  World& world = TheWorld();
  SavedView view;
  ResetWorld(world);
  world.Census = CensusState{};
  ResetSavedSimulationState();
  LoadReport report;
  const LoadStatus status = LoadSimulationFromBytes(world, view, data, size, &report);
  if (status != LoadStatus::kLoaded) return 0;
  if (!StateConsistent(world, view)) __builtin_trap();
  for (int t = 0; t < kTicks; ++t) RunSimulationTick(world);
  if (!StateConsistent(world, view)) __builtin_trap();
  return 0;
}
