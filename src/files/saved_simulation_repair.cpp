// What loading a saved simulation repairs.  First the fields that older
// versions' files lack or hold differently; then every value that indexes
// memory or drives a loop, brought into the range the program itself keeps it
// in, so that no file can take the simulation outside its tables.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/saved_simulation.h"
#include "sim/census_state.h"
#include "sim/world.h"

namespace {

// Counts the values of one kind that had to be changed.
struct Tally {
  int changed = 0;
  template <typename T, typename U>
  void Clamp(T& value, U low, U high) {
    const T before = value;
    if (value < static_cast<T>(low)) value = static_cast<T>(low);
    if (value > static_cast<T>(high)) value = static_cast<T>(high);
    changed += value != before ? 1 : 0;
  }
  template <typename T>
  void Set(T& value, T to) {
    changed += value != to ? 1 : 0;
    value = to;
  }
};

void Note(LoadReport* report, const Tally& t, const std::string& what) {
  if (t.changed > 0) {
    report->lines.push_back("Saved simulation repaired: " + std::to_string(t.changed) + " " + what +
                            ".");
  }
}

void RepairOlderVersions(World& world, SavedView& view) {
  view.WatchTimeScale = view.WatchTimeScale % 2;
  if (view.ViewMode > 2) view.ViewMode = 0;
  if (CompareVersionText(SavedSim.SavedVersion, "1.10") <= 0) {
    std::memset(world.Census.PopHistoryLog, 0, sizeof world.Census.PopHistoryLog);
  }
  if (CompareVersionText(SavedSim.SavedVersion, "1.12") <= 0) {
    std::memset(world.Census.PopHistoryLinear, 0, sizeof world.Census.PopHistoryLinear);
    view.WatchTimeScale = 0;
  }
  const SimConfig fresh = DefaultSimConfig();
  // Files from before these parameters existed hold zeros there; the two
  // groups are checked on their own.
  if (world.Config.lifespanRange[kHerbivore] == 0) {
    std::memcpy(world.Config.lifespanRange, fresh.lifespanRange, sizeof fresh.lifespanRange);
    std::memcpy(world.Config.lifespanMin, fresh.lifespanMin, sizeof fresh.lifespanMin);
  }
  if (world.Config.incubation[kHerbivore] == 0) {
    std::memcpy(world.Config.incubation, fresh.incubation, sizeof fresh.incubation);
  }
}

void RepairState(World& world, SavedView& view, LoadReport* report) {
  Tally viewValues;
  viewValues.Clamp(view.ViewX, 0, kWorldWidth * 32 - 1);
  viewValues.Clamp(view.ViewY, 0, kWorldHeight * 32 - 1);
  viewValues.Clamp(view.LocatorCellX, -1, kWorldWidth - 1);
  viewValues.Clamp(view.LocatorCellY, -1, kWorldHeight - 1);
  if (view.TrackedBug < 0 || view.TrackedBug > kMaxBugs)
    viewValues.Set<int16_t>(view.TrackedBug, 0);
  Note(report, viewValues, "view values out of range");

  Tally counts;
  for (int16_t* count : {&world.Census.Population, &world.Census.PopMax, &world.Census.PopCarn,
                         &world.Census.PopHerb, &world.Census.PopOmni, &world.Census.PopAbno})
    counts.Clamp(*count, 0, kMaxBugs);
  for (auto* history : {&world.Census.PopHistoryLog, &world.Census.PopHistoryLinear})
    for (auto& series : *history)
      for (uint16_t& sample : series) counts.Clamp(sample, 0, kMaxBugs);
  Note(report, counts, "counts (population, history samples) out of range");

  // The ranges the configuration menu keeps the parameters in.
  Tally config;
  config.Clamp(world.Config.minHerbPercent, 0, 20);
  config.Clamp(world.Config.minCarnPercent, 0, 20);
  for (int d = 0; d < 4; ++d) {
    config.Clamp(world.Config.lifespanRange[d], 4, 75);
    config.Clamp(world.Config.lifespanMin[d], 1, 15);
    config.Clamp(world.Config.incubation[d], 10, 500);
  }
  Note(report, config, "parameters out of range");
}

bool BugNumberValid(int16_t n) {
  return n >= 0 && n <= kMaxBugs;
}

// The records are packed, so every field is repaired through a local copy.
template <typename T, typename Repair>
T Repaired(T value, Repair repair) {
  repair(value);
  return value;
}

void RepairBugs(World& world, LoadReport* report) {
  Tally links, codes, live;
  auto bugNumber = [&](int16_t& n) {
    if (!BugNumberValid(n)) links.Set<int16_t>(n, 0);
  };
  for (int n = 0; n < kBugSlots; ++n) {
    BugRec& bug = world.Bugs[n];
    BugExtRec& ext = world.BugExt[n];
    // Every slot, free ones and the inspector's copy included: these index
    // tables wherever a record is read.
    ext.target = Repaired<int16_t>(ext.target, bugNumber);
    ext.chainPrev = Repaired<int16_t>(ext.chainPrev, bugNumber);
    ext.chainNext = Repaired<int16_t>(ext.chainNext, bugNumber);
    bug.heading = Repaired<uint8_t>(bug.heading, [&](uint8_t& h) { codes.Set<uint8_t>(h, h & 7); });
    ext.visGene =
        Repaired<uint16_t>(ext.visGene, [&](uint16_t& v) { codes.Set<uint16_t>(v, v & 7); });
    ext.action = Repaired<uint8_t>(ext.action, [&](uint8_t& a) {
      if (a > kFleeing) codes.Set<uint8_t>(a, kResting);
    });
    if (n == 0 || bug.hp == 0) continue;
    // A live bug stands inside the playable range with at most its own hit
    // points and energy.
    const int maxHp = static_cast<int>(std::min<int32_t>(MaxHp(world, n), 255));
    const int maxEnergy = MaxEnergy(world, n);
    bug.x = Repaired<uint16_t>(bug.x, [&](uint16_t& v) { live.Clamp(v, kMinPos, kMaxPosX); });
    bug.y = Repaired<uint16_t>(bug.y, [&](uint16_t& v) { live.Clamp(v, kMinPos, kMaxPosY); });
    bug.hp = Repaired<uint8_t>(bug.hp, [&](uint8_t& v) { live.Clamp(v, 1, maxHp); });
    bug.energy = Repaired<int16_t>(bug.energy, [&](int16_t& v) { live.Clamp(v, 0, maxEnergy); });
    bug.age = Repaired<int32_t>(bug.age, [&](int32_t& v) { live.Clamp(v, 0, INT32_MAX); });
  }
  Note(report, links, "bug numbers (targets, chain links) out of range");
  Note(report, codes, "headings, vision genes or actions out of range");
  Note(report, live, "positions, hit points, energies or ages of live bugs out of range");
}

}  // namespace

void RepairLoadedSimulation(World& world, SavedView& view, LoadReport* report) {
  RepairOlderVersions(world, view);
  RepairState(world, view, report);
  RepairBugs(world, report);
}
