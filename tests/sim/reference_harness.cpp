/*
 * Runs a simulation routine and a reference routine from the same starting state and reports where
 * their results part. Both work on the one program-wide world, shell and hook state, so they run
 * in turn: the state is copied, the first routine runs, its result is copied, the start is put
 * back and the second runs. The two copies are then compared part by part, each part adding at
 * most one line to the text. An empty text means agreement, and the multi-tick run relies on that
 * to decide whether to go on.
 */
#include "reference_harness.h"

#include <cstddef>
#include <cstring>
#include <sstream>

#include "reference_tick.h"
#include "sim/simulation.h"

namespace reference {

// The vectors own their data, so a copy stays valid while the world moves on. The bug tables are
// taken from slot 0, which the inspector hook writes.
WorldCopy CopyWorld() {
  World& world = ProgramWorld();
  WorldCopy c;
  c.altMap.assign(world.AltMap, world.AltMap + kCellCount);
  c.foodMap.assign(world.FoodMap, world.FoodMap + kCellCount);
  c.bugMap.assign(world.BugMap, world.BugMap + kCellCount);
  c.bugs.assign(world.Bugs, world.Bugs + kBugSlots);
  c.bugExt.assign(world.BugExt, world.BugExt + kBugSlots);
  c.config = world.Config;
  c.bugTickCount = world.BugTickCount;
  c.tickCount = world.TickCount;
  c.census = world.Census;
  c.shell = Shell;
  c.generator = world.Rng;
  // The hooks key their draws and commands on this count, so it has to go back with the world;
  // otherwise the second run would draw at other calls than the first.
  c.hookCalls = Hooks.calls;
  c.hookLog = Hooks.log;
  return c;
}

// Expects a copy filled by CopyWorld: the lengths copied are fixed, so a default-constructed
// WorldCopy with empty vectors would be read past its end.
void RestoreWorld(const WorldCopy& c) {
  World& world = ProgramWorld();
  std::memcpy(world.AltMap, c.altMap.data(), kCellCount);
  std::memcpy(world.FoodMap, c.foodMap.data(), kCellCount);
  std::memcpy(world.BugMap, c.bugMap.data(), kCellCount);
  std::memcpy(static_cast<void*>(world.Bugs), c.bugs.data(), sizeof(BugRec) * kBugSlots);
  std::memcpy(static_cast<void*>(world.BugExt), c.bugExt.data(), sizeof(BugExtRec) * kBugSlots);
  world.Config = c.config;
  world.BugTickCount = c.bugTickCount;
  world.TickCount = c.tickCount;
  world.Census = c.census;
  Shell = c.shell;
  world.Rng = c.generator;
  Hooks.calls = c.hookCalls;
  Hooks.log = c.hookLog;
}

namespace {

// Describes a record member by its place and width in bytes, so that one routine can read members
// of different types.
struct Field {
  const char* name;
  size_t offset, size;
  bool isSigned;
};

// The order decides which member is named when several in a record differ: the first listed wins.
constexpr Field kBugFields[] = {
    {"x", offsetof(BugRec, x), 2, false},
    {"y", offsetof(BugRec, y), 2, false},
    {"energy", offsetof(BugRec, energy), 2, true},
    {"age", offsetof(BugRec, age), 4, true},
    {"tint", offsetof(BugRec, tint), 1, false},
    {"hp", offsetof(BugRec, hp), 1, false},
    {"heading", offsetof(BugRec, heading), 1, false},
    {"reserved", offsetof(BugRec, reserved), 3, false},
};
constexpr Field kBugExtFields[] = {
    {"genes", offsetof(BugExtRec, genes), 2, false},
    {"visGene", offsetof(BugExtRec, visGene), 2, false},
    {"traits", offsetof(BugExtRec, traits), 2, false},
    {"target", offsetof(BugExtRec, target), 2, true},
    {"chainPrev", offsetof(BugExtRec, chainPrev), 2, true},
    {"chainNext", offsetof(BugExtRec, chainNext), 2, true},
    {"action", offsetof(BugExtRec, action), 1, false},
    {"eggs", offsetof(BugExtRec, eggs), 1, false},
    {"reserved", offsetof(BugExtRec, reserved), 2, false},
};

// Reads a member of up to 8 bytes as a number. A signed 2-byte member holding 0xFFFE is read as
// 65534; its bit 15 is set, so 65536 is subtracted, and the wrapped result converts to -2.
int64_t FieldValue(const void* record, const Field& f) {
  uint64_t v = 0;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + f.offset, f.size);  // little-endian
  // The size test comes first because shifting a 64-bit value by 64 bits is undefined; a full
  // 8-byte value needs no sign extension anyway.
  if (f.isSigned && f.size < 8 && (v >> (8 * f.size - 1)) != 0) v -= uint64_t{1} << (8 * f.size);
  return static_cast<int64_t>(v);
}

// Compares the raw bytes of the whole table first, which settles the common case of equal tables,
// and looks at single members only when some byte differs. It stops at the first differing member,
// in slot order. Both tables must have the same length.
template <class Rec, size_t kFields>
void CompareTable(std::ostringstream& out, const char* table, const std::vector<Rec>& a,
                  const std::vector<Rec>& b, const Field (&fields)[kFields]) {
  if (std::memcmp(a.data(), b.data(), sizeof(Rec) * a.size()) == 0) return;
  for (size_t n = 0; n < a.size(); ++n) {
    for (const Field& f : fields) {
      const int64_t va = FieldValue(&a[n], f), vb = FieldValue(&b[n], f);
      if (va == vb) continue;
      out << table << "[" << n << "]." << f.name << ": simulation " << va << ", reference " << vb
          << "\n";
      return;
    }
  }
}

// Cells are stored column by column, so the index divided by the height is the column and the
// remainder the row: index 2 * kWorldHeight + 5 is reported as (2, 5).
void CompareGrid(std::ostringstream& out, const char* grid, const std::vector<uint8_t>& a,
                 const std::vector<uint8_t>& b) {
  for (int i = 0; i < kCellCount; ++i) {
    if (a[i] == b[i]) continue;
    // The conversion to int makes the stream print a number; a uint8_t would come out as a
    // character.
    out << grid << " cell (" << i / kWorldHeight << ", " << i % kWorldHeight << "): simulation "
        << int{a[i]} << ", reference " << int{b[i]} << "\n";
    return;
  }
}

template <class T>
void CompareValue(std::ostringstream& out, const std::string& name, const T& a, const T& b) {
  if (a == b) return;
  // The unary plus promotes small integer types to int, so that byte-sized values print as
  // numbers.
  out << name << ": simulation " << +a << ", reference " << +b << "\n";
}

template <class T, size_t kSize>
void CompareArray(std::ostringstream& out, const std::string& name, const T (&a)[kSize],
                  const T (&b)[kSize]) {
  for (size_t i = 0; i < kSize; ++i) {
    if (a[i] == b[i]) continue;
    CompareValue(out, name + "[" + std::to_string(i) + "]", a[i], b[i]);
    return;
  }
}

void CompareHistory(std::ostringstream& out, const char* name,
                    const uint16_t (&a)[kHistorySeries][kHistorySamples],
                    const uint16_t (&b)[kHistorySeries][kHistorySamples]) {
  for (int s = 0; s < kHistorySeries; ++s) {
    for (int e = 0; e < kHistorySamples; ++e) {
      if (a[s][e] == b[s][e]) continue;
      CompareValue(out,
                   std::string(name) + "[" + std::to_string(s) + "][" + std::to_string(e) + "]",
                   a[s][e], b[s][e]);
      return;
    }
  }
}

std::string Describe(const HookCall& c) {
  std::ostringstream s;
  s << c.hook << "(" << c.a << ", " << c.b << ") at generator " << c.generator;
  return s.str();
}

// The loop runs to the end of the longer log. If one holds three calls and the other the same
// first two, call 2 is reported with "none" for the shorter. The generator count is part of each
// call, so an extra draw shows at the next call even when the calls themselves match.
void CompareHookLogs(std::ostringstream& out, const std::vector<HookCall>& a,
                     const std::vector<HookCall>& b) {
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    out << "display call " << i << " of the tick: simulation "
        << (i < a.size() ? Describe(a[i]) : "none") << ", reference "
        << (i < b.size() ? Describe(b[i]) : "none") << "\n";
    return;
  }
}

}  // namespace

// The generator and the display calls come first, since a stray draw there can be what set off the
// differences listed below it.
std::string Differences(const WorldCopy& s, const WorldCopy& r) {
  std::ostringstream out;
  CompareValue(out, "generator counter", s.generator.counter, r.generator.counter);
  CompareHookLogs(out, s.hookLog, r.hookLog);
  CompareValue(out, "TickCount", s.tickCount, r.tickCount);
  CompareValue(out, "IdleCount", s.shell.IdleCount, r.shell.IdleCount);
  CompareValue(out, "TrackedBug", s.shell.TrackedBug, r.shell.TrackedBug);
  CompareValue(out, "ViewX", s.shell.ViewX, r.shell.ViewX);
  CompareValue(out, "ViewY", s.shell.ViewY, r.shell.ViewY);
  CompareValue(out, "ViewMode", s.shell.ViewMode, r.shell.ViewMode);
  CompareValue(out, "GraphicsOn", s.shell.GraphicsOn, r.shell.GraphicsOn);
  CompareValue(out, "QuitFlag", s.shell.QuitFlag, r.shell.QuitFlag);
  CompareValue(out, "BugTickCount", s.bugTickCount, r.bugTickCount);
  CompareValue(out, "Population", s.census.Population, r.census.Population);
  CompareValue(out, "PopMax", s.census.PopMax, r.census.PopMax);
  CompareValue(out, "PopCarn", s.census.PopCarn, r.census.PopCarn);
  CompareValue(out, "PopHerb", s.census.PopHerb, r.census.PopHerb);
  CompareValue(out, "PopOmni", s.census.PopOmni, r.census.PopOmni);
  CompareValue(out, "PopAbno", s.census.PopAbno, r.census.PopAbno);
  CompareArray(out, "LifespanLimit", s.census.LifespanLimit, r.census.LifespanLimit);
  CompareArray(out, "ShownCounts", s.census.ShownCounts, r.census.ShownCounts);
  CompareValue(out, "LastCensusTick", s.census.LastCensusTick, r.census.LastCensusTick);
  CompareHistory(out, "PopHistoryLog", s.census.PopHistoryLog, r.census.PopHistoryLog);
  CompareHistory(out, "PopHistoryLinear", s.census.PopHistoryLinear, r.census.PopHistoryLinear);
  CompareGrid(out, "AltMap", s.altMap, r.altMap);
  CompareGrid(out, "FoodMap", s.foodMap, r.foodMap);
  CompareGrid(out, "BugMap", s.bugMap, r.bugMap);
  CompareTable(out, "Bugs", s.bugs, r.bugs, kBugFields);
  CompareTable(out, "BugExt", s.bugExt, r.bugExt, kBugExtFields);
  return out.str();
}

std::string RunBoth(void (*simulation)(), void (*reference)()) {
  // Clearing before the first copy means the restored state has an empty log too, so each log
  // holds just its own run's calls and they line up from index 0.
  Hooks.log.clear();
  const WorldCopy before = CopyWorld();
  simulation();
  const WorldCopy afterSimulation = CopyWorld();
  RestoreWorld(before);
  reference();
  return Differences(afterSimulation, CopyWorld());
}

std::string TickBoth() {
  // The lambda supplies the world argument, and having no captures it converts to the plain
  // function pointer. The leading :: is needed because the unqualified name would find the
  // reference's tick first.
  return RunBoth([] { ::RunSimulationTick(ProgramWorld()); }, reference::RunSimulationTick);
}

// Each tick starts from the reference's result of the one before, which is the same as the
// simulation's in everything compared, or the run would have stopped. With no ticks asked for it
// returns "".
std::string RunSideBySide(int ticks, void (*beforeTick)(int tick)) {
  World& world = ProgramWorld();
  for (int t = 0; t < ticks; ++t) {
    if (beforeTick) beforeTick(t);
    // Read after beforeTick and before the tick changes it. A first tick that starts at 4095 is
    // reported as "tick 1 of the run (TickCount 4095 to 4096)".
    const int32_t tickCount = world.TickCount;
    const std::string differences = TickBoth();
    if (!differences.empty()) {
      return "tick " + std::to_string(t + 1) + " of the run (TickCount " +
             std::to_string(tickCount) + " to " + std::to_string(tickCount + 1) + "):\n" +
             differences;
    }
  }
  return "";
}

}  // namespace reference
