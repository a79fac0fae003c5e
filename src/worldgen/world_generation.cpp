#include "worldgen/world_generation.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/simulation.h"
#include "worldgen/candidate.h"

WorldGenState WorldGen;

void ResetWorldGenState() {
  WorldGen = WorldGenState{};
}

namespace {

constexpr int kFirstBugs = 500;
constexpr int32_t kNewWorldLifespan = 30720;  // 30 lifespan minutes

}  // namespace

void ResetNewWorldState() {
  Shell.TrackedBug = 0;
  Shell.TickCount = 0;
  Shell.ViewMode = 0;
  Shell.WatchTimeScale = 0;
  Census.Population = 0;
  Census.PopHerb = 0;
  Census.PopCarn = 0;
  Census.PopOmni = 0;
  Census.PopAbno = 0;
  Census.PopMax = 0;
  for (int32_t& limit : Census.LifespanLimit) limit = kNewWorldLifespan;
  Sim.Config = DefaultSimConfig();
  std::memset(Census.PopHistoryLog, 0, sizeof Census.PopHistoryLog);
  std::memset(Census.PopHistoryLinear, 0, sizeof Census.PopHistoryLinear);
}

bool AskKeepCandidate() {
  TextScreenOnBlack(50, 191, " - Map Complete, Keep this one? (Y/N) ", 255, 1);
  const int key = std::toupper(Plat().ReadKey());
  Plat().DrainKeyboard();
  // A closed window makes every key read answer ESC; without this check the
  // candidates would be refused for ever.
  if (Plat().QuitRequested()) ExitProgram(0);
  return key == 'Y' || key == kKeyEnter;
}

void EmptyBugSlots() {
  for (int n = 1; n <= kMaxBugs; ++n) {
    BugRec& bug = Sim.Bugs[n];
    bug.x = 0;
    bug.y = 0;
    bug.energy = 0;
    bug.hp = 0;
    bug.heading = static_cast<uint8_t>(RandomInt(8));
    bug.tint = static_cast<uint8_t>(64 + 3 * RandomInt(64));
  }
}

void GenerateWorld() {
  ResetNewWorldState();
  WorldGen.Candidates = 0;
  const auto heights = std::make_unique<CandidateHeights>();
  for (;;) {
    // Candidates refused for their water ask no key, so look here as well.
    if (Plat().QuitRequested()) ExitProgram(0);
    const int waterTarget = RandomInt(11) + 5;
    ++WorldGen.Candidates;
    SetLandRamp();
    DrawCandidate();
    ReadCandidateHeights(heights.get());
    const FloodResult flood = FloodCandidate(*heights, waterTarget);
    WorldGen.WaterTarget = static_cast<int16_t>(waterTarget);
    WorldGen.WaterPercent = static_cast<int16_t>(flood.waterPercent);
    if (!WaterShareAcceptable(flood, waterTarget)) continue;
    StoreCandidateWorld(*heights, flood.seaLevel);
    if (AskKeepCandidate()) break;
  }
  ClearDevice();
  Gfx.WorkingPalette = Gfx.DefaultPalette;
  UploadPalette();
  TextScreen(0, 190, "Initializing...", 10, 1);
  EmptyBugSlots();
  ResetLineage();  // the first generation are the roots of the new world
  for (int i = 0; i < kFirstBugs; ++i) HatchBug(0, 0);
}
