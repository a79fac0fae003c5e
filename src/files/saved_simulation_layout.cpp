// The byte layout of the saved simulation's state block and bug tables.  Every
// field is written and read on its own, little-endian, at the offset the file
// has always had; nothing here depends on how the compiler lays out a struct.
#include <cstring>

#include "files/saved_simulation.h"
#include "gfx/byte_order.h"
#include "sim/census_state.h"
#include "sim/world.h"

const char* const kSavedBlockNames[7] = {"L1-ALT.MAP", "L1-FOOD.MAP", "L1-BUG.MAP", "L1-BUG.DAT",
                                         "L1-DAT.DAT", "L1-SIM.CFG",  "L1-VER.DAT"};

SavedSimulationState SavedSim;

void ResetSavedSimulationState() {
  SavedSim = SavedSimulationState{};
}

namespace {

// Offsets inside SavedStateBlock.
constexpr size_t kSeaLevelAt = 0;
constexpr size_t kTrackedBugAt = 2;
constexpr size_t kViewXAt = 4;
constexpr size_t kViewYAt = 6;
constexpr size_t kLocatorCellXAt = 8;
constexpr size_t kLocatorCellYAt = 10;
constexpr size_t kPopulationAt = 12;
constexpr size_t kPopMaxAt = 14;
constexpr size_t kPopCarnAt = 16;
constexpr size_t kPopHerbAt = 18;
constexpr size_t kPopOmniAt = 20;
constexpr size_t kPopAbnoAt = 22;
constexpr size_t kTickCountAt = 24;
constexpr size_t kTimingControlAt = 28;
constexpr size_t kGraphicsOnAt = 29;
constexpr size_t kViewModeAt = 30;
constexpr size_t kWatchTimeScaleAt = 31;
constexpr size_t kBugTickCountAt = 32;
constexpr size_t kLifespanLimitAt = 34;
constexpr size_t kShownCountsAt = 50;
constexpr size_t kSimConfigAt = 62;
constexpr size_t kLastCensusTickAt = 94;
constexpr size_t kPopHistoryLogAt = 1024;
constexpr size_t kPopHistoryLinearAt = 3584;

constexpr size_t kRecordBytes = 16;

int16_t GetS16(const uint8_t* at) {
  return static_cast<int16_t>(ReadLE16(at));
}
int32_t GetS32(const uint8_t* at) {
  return static_cast<int32_t>(ReadLE32(at));
}

void PutS16(uint8_t* at, int16_t v) {
  WriteLE16(at, static_cast<uint16_t>(v));
}
void PutS32(uint8_t* at, int32_t v) {
  WriteLE32(at, static_cast<uint32_t>(v));
}

// SimConfig's sixteen words in their saved order.
void PutConfig(uint8_t* at, const SimConfig& c) {
  int16_t words[16] = {c.reserved0, c.minHerbPercent, c.minCarnPercent, c.reserved1};
  for (int d = 0; d < 4; ++d) {
    words[4 + d] = c.lifespanRange[d];
    words[8 + d] = c.lifespanMin[d];
    words[12 + d] = c.incubation[d];
  }
  for (int i = 0; i < 16; ++i) PutS16(at + 2 * i, words[i]);
}

void GetConfig(const uint8_t* at, SimConfig* c) {
  c->reserved0 = GetS16(at);
  c->minHerbPercent = GetS16(at + 2);
  c->minCarnPercent = GetS16(at + 4);
  c->reserved1 = GetS16(at + 6);
  for (int d = 0; d < 4; ++d) {
    c->lifespanRange[d] = GetS16(at + 8 + 2 * d);
    c->lifespanMin[d] = GetS16(at + 16 + 2 * d);
    c->incubation[d] = GetS16(at + 24 + 2 * d);
  }
}

void PutHistory(uint8_t* at, const uint16_t (&history)[kHistorySeries][kHistorySamples]) {
  for (int s = 0; s < kHistorySeries; ++s)
    for (int q = 0; q < kHistorySamples; ++q)
      WriteLE16(at + 2 * (s * kHistorySamples + q), history[s][q]);
}

void GetHistory(const uint8_t* at, uint16_t (&history)[kHistorySeries][kHistorySamples]) {
  for (int s = 0; s < kHistorySeries; ++s)
    for (int q = 0; q < kHistorySamples; ++q)
      history[s][q] = ReadLE16(at + 2 * (s * kHistorySamples + q));
}

}  // namespace

void EncodeSavedState(const World& world, const SavedView& view, uint8_t b[kSavedStateBytes]) {
  std::memset(b, 0, kSavedStateBytes);  // the reserved bytes 98..1023 included
  PutS16(b + kSeaLevelAt, world.SeaLevel);
  PutS16(b + kTrackedBugAt, view.TrackedBug);
  PutS16(b + kViewXAt, view.ViewX);
  PutS16(b + kViewYAt, view.ViewY);
  PutS16(b + kLocatorCellXAt, view.LocatorCellX);
  PutS16(b + kLocatorCellYAt, view.LocatorCellY);
  PutS16(b + kPopulationAt, world.Census.Population);
  PutS16(b + kPopMaxAt, world.Census.PopMax);
  PutS16(b + kPopCarnAt, world.Census.PopCarn);
  PutS16(b + kPopHerbAt, world.Census.PopHerb);
  PutS16(b + kPopOmniAt, world.Census.PopOmni);
  PutS16(b + kPopAbnoAt, world.Census.PopAbno);
  WriteLE32(b + kTickCountAt, world.TickCount);
  b[kTimingControlAt] = view.TimingControl ? 1 : 0;
  b[kGraphicsOnAt] = view.GraphicsOn ? 1 : 0;
  b[kViewModeAt] = view.ViewMode;
  b[kWatchTimeScaleAt] = view.WatchTimeScale;
  WriteLE16(b + kBugTickCountAt, world.BugTickCount);
  for (int d = 0; d < 4; ++d) PutS32(b + kLifespanLimitAt + 4 * d, world.Census.LifespanLimit[d]);
  for (int i = 0; i < 6; ++i) PutS16(b + kShownCountsAt + 2 * i, world.Census.ShownCounts[i]);
  PutConfig(b + kSimConfigAt, world.Config);
  WriteLE32(b + kLastCensusTickAt, world.Census.LastCensusTick);
  PutHistory(b + kPopHistoryLogAt, world.Census.PopHistoryLog);
  PutHistory(b + kPopHistoryLinearAt, world.Census.PopHistoryLinear);
}

void DecodeSavedState(World& world, SavedView& view, const uint8_t b[kSavedStateBytes]) {
  world.SeaLevel = GetS16(b + kSeaLevelAt);
  view.TrackedBug = GetS16(b + kTrackedBugAt);
  view.ViewX = GetS16(b + kViewXAt);
  view.ViewY = GetS16(b + kViewYAt);
  view.LocatorCellX = GetS16(b + kLocatorCellXAt);
  view.LocatorCellY = GetS16(b + kLocatorCellYAt);
  world.Census.Population = GetS16(b + kPopulationAt);
  world.Census.PopMax = GetS16(b + kPopMaxAt);
  world.Census.PopCarn = GetS16(b + kPopCarnAt);
  world.Census.PopHerb = GetS16(b + kPopHerbAt);
  world.Census.PopOmni = GetS16(b + kPopOmniAt);
  world.Census.PopAbno = GetS16(b + kPopAbnoAt);
  world.TickCount = ReadLE32(b + kTickCountAt);
  view.TimingControl = b[kTimingControlAt] != 0;
  view.GraphicsOn = b[kGraphicsOnAt] != 0;
  view.ViewMode = b[kViewModeAt];
  view.WatchTimeScale = b[kWatchTimeScaleAt];
  world.BugTickCount = ReadLE16(b + kBugTickCountAt);
  for (int d = 0; d < 4; ++d) world.Census.LifespanLimit[d] = GetS32(b + kLifespanLimitAt + 4 * d);
  for (int i = 0; i < 6; ++i) world.Census.ShownCounts[i] = GetS16(b + kShownCountsAt + 2 * i);
  GetConfig(b + kSimConfigAt, &world.Config);
  world.Census.LastCensusTick = ReadLE32(b + kLastCensusTickAt);
  GetHistory(b + kPopHistoryLogAt, world.Census.PopHistoryLog);
  GetHistory(b + kPopHistoryLinearAt, world.Census.PopHistoryLinear);
}

void EncodeBugTable(const World& world, uint8_t bytes[kBugTableBytes]) {
  for (int n = 0; n < kBugSlots; ++n) {
    const BugRec& r = world.Bugs[n];
    uint8_t* at = bytes + kRecordBytes * n;
    WriteLE16(at, r.x);
    WriteLE16(at + 2, r.y);
    PutS16(at + 4, r.energy);
    PutS32(at + 6, r.age);
    at[10] = r.tint;
    at[11] = r.hp;
    at[12] = r.heading;
    std::memcpy(at + 13, r.reserved, 3);
  }
}

void DecodeBugTable(World& world, const uint8_t bytes[kBugTableBytes]) {
  for (int n = 0; n < kBugSlots; ++n) {
    BugRec& r = world.Bugs[n];
    const uint8_t* at = bytes + kRecordBytes * n;
    r.x = ReadLE16(at);
    r.y = ReadLE16(at + 2);
    r.energy = GetS16(at + 4);
    r.age = GetS32(at + 6);
    r.tint = at[10];
    r.hp = at[11];
    r.heading = at[12];
    std::memcpy(r.reserved, at + 13, 3);
  }
}

void EncodeBugExtTable(const World& world, uint8_t bytes[kBugTableBytes]) {
  for (int n = 0; n < kBugSlots; ++n) {
    const BugExtRec& r = world.BugExt[n];
    uint8_t* at = bytes + kRecordBytes * n;
    WriteLE16(at, r.genes);
    WriteLE16(at + 2, r.visGene);
    WriteLE16(at + 4, r.traits);
    PutS16(at + 6, r.target);
    PutS16(at + 8, r.chainPrev);
    PutS16(at + 10, r.chainNext);
    at[12] = r.action;
    at[13] = r.eggs;
    std::memcpy(at + 14, r.reserved, 2);
  }
}

void DecodeBugExtTable(World& world, const uint8_t bytes[kBugTableBytes]) {
  for (int n = 0; n < kBugSlots; ++n) {
    BugExtRec& r = world.BugExt[n];
    const uint8_t* at = bytes + kRecordBytes * n;
    r.genes = ReadLE16(at);
    r.visGene = ReadLE16(at + 2);
    r.traits = ReadLE16(at + 4);
    r.target = GetS16(at + 6);
    r.chainPrev = GetS16(at + 8);
    r.chainNext = GetS16(at + 10);
    r.action = at[12];
    r.eggs = at[13];
    std::memcpy(r.reserved, at + 14, 2);
  }
}

int CompareVersionText(const uint8_t version[kSavedVersionBytes], const char* text) {
  const size_t length = version[0];  // at most 255, so the text lies inside the block
  const size_t otherLength = std::strlen(text);
  const size_t common = length < otherLength ? length : otherLength;
  const int order = std::memcmp(version + 1, text, common);
  if (order != 0) return order < 0 ? -1 : 1;
  if (length == otherLength) return 0;
  return length < otherLength ? -1 : 1;
}
