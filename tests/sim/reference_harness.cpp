#include "reference_harness.h"

#include <cstddef>
#include <cstring>
#include <sstream>

#include "reference_tick.h"
#include "sim/display_seam.h"
#include "sim/simulation.h"

namespace reference {

HookState Hooks;

namespace {

// Logs the call and counts it; returns the count before it.
uint64_t Called(char hook, int a = 0, int b = 0) {
  Hooks.log.push_back({hook, a, b, Rng.counter});
  return Hooks.calls++;
}

// Draws when the script says so and the key picks this call.
void MaybeDraw(uint64_t key, uint64_t every, int bound) {
  if (Hooks.script.draws && key % every == 0) (void)RandomInt(bound);
}

void ShowTrackedBug(int slot) {
  Shell.ViewX = static_cast<int16_t>(Sim.Bugs[slot].x / 4);
  Shell.ViewY = static_cast<int16_t>(Sim.Bugs[slot].y / 4);
}

// What the inspector keeps of the bug it shows: a copy in slot 0.
void InspectorHook(bool full) {
  const uint64_t k = Called('I', full);
  const int t = Shell.TrackedBug;
  if (t >= 1 && t <= kMaxBugs) {
    Sim.Bugs[0] = Sim.Bugs[t];
    Sim.BugExt[0] = Sim.BugExt[t];
  }
  MaybeDraw(k, 2, 3);
}

// The viewport follows the tracked bug and keeps the view inside the world.
void ViewportHook() {
  const uint64_t k = Called('V');
  const int t = Shell.TrackedBug;
  if (t >= 1 && t <= kMaxBugs && Sim.Bugs[t].hp > 0) ShowTrackedBug(t);
  if (Shell.ViewX < 82) Shell.ViewX = 82;
  if (Shell.ViewX > 7917) Shell.ViewX = 7917;
  if (Shell.ViewY < 82) Shell.ViewY = 82;
  if (Shell.ViewY > 5677) Shell.ViewY = 5677;
  MaybeDraw(k + static_cast<uint64_t>(Shell.TickCount), 3, 1000);
}

// The user's commands, keyed on the call count: the next live bug tracked
// (as "]" does), tracking off, the next view mode, graphics off and on.
void UserInterfaceHook() {
  const uint64_t k = Called('U');
  MaybeDraw(k, 5, 7);
  if (Hooks.script.switchTracking) {
    if (k % 11 == 3) {
      const int from = Shell.TrackedBug >= 1 && Shell.TrackedBug <= kMaxBugs ? Shell.TrackedBug : 0;
      for (int step = 1; step <= kMaxBugs; ++step) {
        const int slot = (from + step - 1) % kMaxBugs + 1;
        if (Sim.Bugs[slot].hp == 0) continue;
        Shell.TrackedBug = static_cast<int16_t>(slot);
        ShowTrackedBug(slot);
        InspectorHook(true);
        break;
      }
    } else if (k % 17 == 5) {
      Shell.TrackedBug = 0;
    }
  }
  if (Hooks.script.switchViews) {
    if (k % 13 == 2) Shell.ViewMode = static_cast<uint8_t>((Shell.ViewMode + 1) % 3);
    if (k % 41 == 9) Shell.GraphicsOn = !Shell.GraphicsOn;
  }
}

void RepaintHook(int cx, int cy) {
  MaybeDraw(Called('R', cx, cy), 7, 5);
}
void LiveMapHook() {
  MaybeDraw(Called('L'), 1, 11);
}
void WatchGraphHook() {
  MaybeDraw(Called('W'), 1, 13);
}

// The panel draws the counts that changed and remembers what it drew.
void PanelHook() {
  const uint64_t k = Called('P');
  const int16_t now[6] = {Census.Population, Census.PopMax,  Census.PopCarn,
                          Census.PopHerb,    Census.PopOmni, Census.PopAbno};
  if (std::memcmp(now, Census.ShownCounts, sizeof now) == 0) return;
  std::memcpy(Census.ShownCounts, now, sizeof now);
  MaybeDraw(k, 1, 2);
}

}  // namespace

void InstallReferenceHooks(const HookScript& script) {
  Hooks = HookState{};
  Hooks.script = script;
  Display.drawViewport = ViewportHook;
  Display.serviceUserInterface = UserInterfaceHook;
  Display.showInspector = InspectorHook;
  Display.repaintLiveMapCell = RepaintHook;
  Display.drawLiveMap = LiveMapHook;
  Display.drawWatchGraph = WatchGraphHook;
  Display.drawStatisticsPanel = PanelHook;
}

WorldCopy CopyWorld() {
  WorldCopy c;
  c.altMap.assign(Sim.AltMap, Sim.AltMap + kCellCount);
  c.foodMap.assign(Sim.FoodMap, Sim.FoodMap + kCellCount);
  c.bugMap.assign(Sim.BugMap, Sim.BugMap + kCellCount);
  c.bugs.assign(Sim.Bugs, Sim.Bugs + kBugSlots);
  c.bugExt.assign(Sim.BugExt, Sim.BugExt + kBugSlots);
  c.config = Sim.Config;
  c.bugTickCount = Sim.BugTickCount;
  c.census = Census;
  c.shell = Shell;
  c.generator = Rng;
  c.hookCalls = Hooks.calls;
  c.hookLog = Hooks.log;
  return c;
}

void RestoreWorld(const WorldCopy& c) {
  std::memcpy(Sim.AltMap, c.altMap.data(), kCellCount);
  std::memcpy(Sim.FoodMap, c.foodMap.data(), kCellCount);
  std::memcpy(Sim.BugMap, c.bugMap.data(), kCellCount);
  std::memcpy(static_cast<void*>(Sim.Bugs), c.bugs.data(), sizeof(BugRec) * kBugSlots);
  std::memcpy(static_cast<void*>(Sim.BugExt), c.bugExt.data(), sizeof(BugExtRec) * kBugSlots);
  Sim.Config = c.config;
  Sim.BugTickCount = c.bugTickCount;
  Census = c.census;
  Shell = c.shell;
  Rng = c.generator;
  Hooks.calls = c.hookCalls;
  Hooks.log = c.hookLog;
}

namespace {

struct Field {
  const char* name;
  size_t offset, size;
  bool isSigned;
};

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

int64_t FieldValue(const void* record, const Field& f) {
  uint64_t v = 0;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + f.offset, f.size);  // little-endian
  if (f.isSigned && f.size < 8 && (v >> (8 * f.size - 1)) != 0) v -= uint64_t{1} << (8 * f.size);
  return static_cast<int64_t>(v);
}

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

void CompareGrid(std::ostringstream& out, const char* grid, const std::vector<uint8_t>& a,
                 const std::vector<uint8_t>& b) {
  for (int i = 0; i < kCellCount; ++i) {
    if (a[i] == b[i]) continue;
    out << grid << " cell (" << i / kWorldHeight << ", " << i % kWorldHeight << "): simulation "
        << int{a[i]} << ", reference " << int{b[i]} << "\n";
    return;
  }
}

template <class T>
void CompareValue(std::ostringstream& out, const std::string& name, const T& a, const T& b) {
  if (a == b) return;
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

std::string Differences(const WorldCopy& s, const WorldCopy& r) {
  std::ostringstream out;
  CompareValue(out, "generator counter", s.generator.counter, r.generator.counter);
  CompareHookLogs(out, s.hookLog, r.hookLog);
  CompareValue(out, "TickCount", s.shell.TickCount, r.shell.TickCount);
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

std::string TickBoth() {
  Hooks.log.clear();
  const WorldCopy before = CopyWorld();
  ::RunSimulationTick();
  const WorldCopy simulation = CopyWorld();
  RestoreWorld(before);
  reference::RunSimulationTick();
  return Differences(simulation, CopyWorld());
}

std::string RunSideBySide(int ticks, void (*beforeTick)(int tick)) {
  for (int t = 0; t < ticks; ++t) {
    if (beforeTick) beforeTick(t);
    const int32_t tickCount = Shell.TickCount;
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
