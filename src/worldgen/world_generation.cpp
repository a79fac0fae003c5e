#include "worldgen/world_generation.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "sim/lineage.h"
#include "sim/simulation.h"
#include "worldgen/candidate.h"

WorldGenState WorldGen;

void ResetWorldGenState() {
  WorldGen = WorldGenState{};
}

namespace {

constexpr int kFirstBugs = 500;

}  // namespace

void ResetNewWorldState(World& world) {
  world.TickCount = 0;
  world.Census = CensusState{};
  world.Config = DefaultSimConfig();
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

void EmptyBugSlots(World& world) {
  for (int n = 1; n <= kMaxBugs; ++n) {
    BugRec& bug = world.Bugs[n];
    bug.x = 0;
    bug.y = 0;
    bug.energy = 0;
    bug.hp = 0;
    bug.heading = static_cast<uint8_t>(RandomInt(world, 8));
    bug.tint = static_cast<uint8_t>(64 + 3 * RandomInt(world, 64));
  }
}

void GenerateWorld(World& world) {
  ResetNewWorldState(world);
  WorldGen.Candidates = 0;
  const auto heights = std::make_unique<CandidateHeights>();
  for (;;) {
    // Candidates refused for their water ask no key, so look here as well.
    if (Plat().QuitRequested()) ExitProgram(0);
    const int waterTarget = RandomInt(world, 11) + 5;
    ++WorldGen.Candidates;
    SetLandRamp();
    DrawCandidate(world);
    ReadCandidateHeights(heights.get());
    const FloodResult flood = FloodCandidate(world, *heights, waterTarget);
    WorldGen.WaterTarget = static_cast<int16_t>(waterTarget);
    WorldGen.WaterPercent = static_cast<int16_t>(flood.waterPercent);
    if (!WaterShareAcceptable(flood, waterTarget)) continue;
    StoreCandidateWorld(world, *heights, flood.seaLevel);
    if (AskKeepCandidate()) break;
  }
  ClearDevice();
  Gfx.WorkingPalette = Gfx.DefaultPalette;
  UploadPalette();
  TextScreen(0, 190, "Initializing...", 10, 1);
  EmptyBugSlots(world);
  ResetLineage(world);  // the first generation are the roots of the new world
  for (int i = 0; i < kFirstBugs; ++i) HatchBug(world, 0, 0);
}
