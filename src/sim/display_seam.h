// The simulation's only way to the screen.
//
// The simulation depends on nothing that draws.  Where its rules say to redraw
// something (the viewport after the tracked bug's tick, a live-map cell after a
// bug changes cells, the inspector, the statistics panel, the Watch graph) or
// to keep the user interface alive inside a long pass, it calls through this
// table.  The screens install their entry points at start-up; with nothing
// installed every call does nothing, so the simulation runs and is tested
// without a window.
//
// No entry point changes a bug's hp or diet: the simulation keeps its live
// counts in step through a tick on that ground (sim/live_counts.h).  The user
// commands handled inside a pass move the view, change the view mode, the
// tracked bug or the configuration, rebuild the chains or ask to quit.
#pragma once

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
};

extern SimDisplay Display;

void ResetSimDisplay();  // detaches every screen
