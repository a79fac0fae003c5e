// The differential test's display hooks: they stand in for the screens,
// follow the tracked bug as the viewport does, keep the inspector's copy in
// slot 0 and the panel's ShownCounts, play the user's commands inside a pass,
// and draw from the generator, all keyed on their call count and the tick.
#include <cstring>

#include "reference_harness.h"
#include "shell_view.h"
#include "sim/display_seam.h"

namespace reference {

HookState Hooks;

namespace {

// Logs the call and counts it; returns the count before it.
uint64_t Called(char hook, int a = 0, int b = 0) {
  World& world = ProgramWorld();
  Hooks.log.push_back({hook, a, b, world.Rng.counter});
  return Hooks.calls++;
}

// Draws when the script says so and the key picks this call.
void MaybeDraw(uint64_t key, uint64_t every, int bound) {
  World& world = ProgramWorld();
  if (Hooks.script.draws && key % every == 0) (void)RandomInt(world, bound);
}

void ShowTrackedBug(int slot) {
  World& world = ProgramWorld();
  Shell.ViewX = static_cast<int16_t>(world.Bugs[slot].x / 4);
  Shell.ViewY = static_cast<int16_t>(world.Bugs[slot].y / 4);
}

// What the inspector keeps of the bug it shows: a copy in slot 0.
void InspectorHook(bool full) {
  World& world = ProgramWorld();
  const uint64_t k = Called('I', full);
  const int t = Shell.TrackedBug;
  if (t >= 1 && t <= kMaxBugs) {
    world.Bugs[0] = world.Bugs[t];
    world.BugExt[0] = world.BugExt[t];
  }
  MaybeDraw(k, 2, 3);
}

// The viewport follows the tracked bug and keeps the view inside the world.
void ViewportHook() {
  World& world = ProgramWorld();
  const uint64_t k = Called('V');
  const int t = Shell.TrackedBug;
  if (t >= 1 && t <= kMaxBugs && world.Bugs[t].hp > 0) ShowTrackedBug(t);
  if (Shell.ViewX < 82) Shell.ViewX = 82;
  if (Shell.ViewX > 7917) Shell.ViewX = 7917;
  if (Shell.ViewY < 82) Shell.ViewY = 82;
  if (Shell.ViewY > 5677) Shell.ViewY = 5677;
  MaybeDraw(k + static_cast<uint64_t>(world.TickCount), 3, 1000);
}

// The user's commands, keyed on the call count: the next live bug tracked
// (as "]" does), tracking off, the next view mode, graphics off and on.
void UserInterfaceHook() {
  World& world = ProgramWorld();
  const uint64_t k = Called('U');
  MaybeDraw(k, 5, 7);
  if (Hooks.script.switchTracking) {
    if (k % 11 == 3) {
      const int from = Shell.TrackedBug >= 1 && Shell.TrackedBug <= kMaxBugs ? Shell.TrackedBug : 0;
      for (int step = 1; step <= kMaxBugs; ++step) {
        const int slot = (from + step - 1) % kMaxBugs + 1;
        if (world.Bugs[slot].hp == 0) continue;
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
  World& world = ProgramWorld();
  const uint64_t k = Called('P');
  const int16_t now[6] = {world.Census.Population, world.Census.PopMax,  world.Census.PopCarn,
                          world.Census.PopHerb,    world.Census.PopOmni, world.Census.PopAbno};
  if (std::memcmp(now, world.Census.ShownCounts, sizeof now) == 0) return;
  std::memcpy(world.Census.ShownCounts, now, sizeof now);
  MaybeDraw(k, 1, 2);
}

}  // namespace

void InstallReferenceHooks(const HookScript& script) {
  Hooks = HookState{};
  Hooks.script = script;
  InstallShellView();
  Display.drawViewport = ViewportHook;
  Display.serviceUserInterface = UserInterfaceHook;
  Display.showInspector = InspectorHook;
  Display.repaintLiveMapCell = RepaintHook;
  Display.drawLiveMap = LiveMapHook;
  Display.drawWatchGraph = WatchGraphHook;
  Display.drawStatisticsPanel = PanelHook;
}

}  // namespace reference
