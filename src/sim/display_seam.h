// The simulation's only way to the screen and to the view.
//
// The simulation depends on nothing that draws.  Where its rules say to redraw
// something (the viewport after the tracked bug's tick, a live-map cell after a
// bug changes cells, the inspector, the statistics panel, the Watch graph) or
// to keep the user interface alive inside a long pass, it calls through this
// table.  The screens install their entry points at start-up; with nothing
// installed every call does nothing, so the simulation runs and is tested
// without a window.
//
// The view is the interface's: which bug it follows, where it is centred,
// what it shows, and the pacing's spare time.  The rules that depend on it or
// move it (the view follows the tracked bug; a live-map cell is repainted only
// while the live map shows) ask and tell it through the entries below; with
// nothing installed no bug is tracked and nothing is shown.
//
// No entry point changes a bug's hp or diet: the simulation keeps its live
// counts in step through a tick on that ground (sim/live_counts.h).  The user
// commands handled inside a pass move the view, change the view mode, the
// tracked bug or the configuration, rebuild the chains or ask to quit.
#pragma once

#include <cstdint>

struct SimDisplay {
  void (*drawViewport)() = nullptr;          // DrawViewport(ViewX, ViewY)
  void (*serviceUserInterface)() = nullptr;  // keys and viewport inside a pass
  // Not called by the simulation: the behaviour tick itself compares the
  // tracked bug with the copy in slot 0 and calls showInspector(false).
  void (*refreshInspector)() = nullptr;
  // ShowInspector: false after a tick that changed the tracked bug (changed
  // lines only), true when the tracked bug dies (its "tracking off" panel).
  void (*showInspector)(bool full) = nullptr;
  // Set the live-map pixel of a cell to its colour (only called while the
  // live map shows: ViewMode 1, graphics on).
  void (*repaintLiveMapCell)(int cx, int cy) = nullptr;
  void (*drawLiveMap)() = nullptr;          // after food regrowth
  void (*drawWatchGraph)() = nullptr;       // census, every 32 ticks
  void (*drawStatisticsPanel)() = nullptr;  // census step of the panel

  // The bug the view follows, 0 for none.  The bug loop compares with it on
  // every step a bug takes, so it is read through a pointer (one load) rather
  // than asked by a call; the interface points it at its own number, and only
  // the interface and stopTracking change that number.
  const int16_t* trackedBug = &kNoTrackedBug;
  // The view centred on the tracked bug at position (x, y) in 1/128 cell.
  void (*followTrackedBug)(int x, int y) = nullptr;
  // Tracking ends (the tracked bug died or was evicted); the view stays.
  void (*stopTracking)() = nullptr;
  // Whether the views are drawn at all (graphics on).
  bool (*graphicsShown)() = nullptr;
  // Whether the real-time map shows (view mode 1, graphics on).
  bool (*liveMapShown)() = nullptr;
  // Whether the Watch-mode graph shows (view mode 2, graphics on).
  bool (*watchGraphShown)() = nullptr;
  // Whether the main loop runs (the statistics panel is on the screen).
  bool (*mainLoopRunning)() = nullptr;
  // Whether the last pacing wait left less than two spare steps, so that the
  // bug pass keeps the display alive itself.
  bool (*shortOfTime)() = nullptr;
  // The bug pass and its viewport are done: the pacing counts afresh.
  void (*bugPassDone)() = nullptr;

  static constexpr int16_t kNoTrackedBug = 0;
};

extern SimDisplay Display;

void ResetSimDisplay();  // detaches every screen and the view

// The view as the rules ask it.
inline int TrackedBug() {
  return *Display.trackedBug;
}
inline bool GraphicsShown() {
  return Display.graphicsShown && Display.graphicsShown();
}
inline bool LiveMapShown() {
  return Display.liveMapShown && Display.liveMapShown();
}
inline bool WatchGraphShown() {
  return Display.watchGraphShown && Display.watchGraphShown();
}
inline bool MainLoopRunning() {
  return Display.mainLoopRunning && Display.mainLoopRunning();
}
inline bool ShortOfTime() {
  return Display.shortOfTime && Display.shortOfTime();
}
