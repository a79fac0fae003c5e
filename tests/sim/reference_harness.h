// The differential test's machinery: a copy of everything a tick may change,
// display hooks that draw from the generator and change the view and the
// tracked bug the same way in both runs, and the tick run once by the
// simulation and once by the reference from the same state, compared byte
// by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program/random.h"
#include "program/shell_state.h"
#include "sim/census_state.h"
#include "sim/world.h"

namespace reference {

// What the test's display hooks do.  Their behaviour depends only on the
// world, the tick and their own call count, so both runs see the same calls
// and make the same draws as long as the two ticks agree.
struct HookScript {
  bool draws = false;           // draw from the generator in the hooks
  bool switchTracking = false;  // the user interface picks other bugs to track
  bool switchViews = false;     // and other view modes, and graphics off and on
};

// One call through the display seam, for the report of where the runs part.
struct HookCall {
  char hook = 0;  // V viewport, U user interface, I inspector, R repaint, L live map, W graph,
                  // P panel
  int a = 0, b = 0;
  uint64_t generator = 0;  // the generator's counter when the call was made
  bool operator==(const HookCall&) const = default;
};

struct HookState {
  HookScript script;
  uint64_t calls = 0;
  std::vector<HookCall> log;
};
extern HookState Hooks;

void InstallReferenceHooks(const HookScript& script);

// Everything a tick reads or may change.
struct WorldCopy {
  std::vector<uint8_t> altMap, foodMap, bugMap;
  std::vector<BugRec> bugs;
  std::vector<BugExtRec> bugExt;
  SimConfig config{};
  uint16_t bugTickCount = 0;
  uint32_t tickCount = 0;
  CensusState census;
  ShellState shell;
  RandomState generator{};
  uint64_t hookCalls = 0;
  std::vector<HookCall> hookLog;
};
WorldCopy CopyWorld();
void RestoreWorld(const WorldCopy& copy);

// The first difference in each part that differs, one line each ("" when
// the two are the same): generator, display calls, shell state, bug tick
// count, census, grids, tables.
std::string Differences(const WorldCopy& simulation, const WorldCopy& reference);

// Runs `simulation` and then, from the same state, `reference`, leaving the
// reference's result in place; returns the differences.
std::string RunBoth(void (*simulation)(), void (*reference)());

// Runs one tick with the simulation and one with the reference from the
// current state and leaves the reference's result in place; returns the
// differences.
std::string TickBoth();

// Runs up to `ticks` ticks side by side; returns "" or the first tick whose
// results differ, with what differs.  `beforeTick` (may be null) runs
// before each tick, on the shared state (the pacing's IdleCount, say).
std::string RunSideBySide(int ticks, void (*beforeTick)(int tick) = nullptr);

}  // namespace reference
