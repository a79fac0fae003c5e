// The view in Shell connected to the simulation's display seam, for the
// tests below the screens.
#pragma once

#include "program/shell_state.h"
#include "sim/display_seam.h"

// The view in Shell, connected to the seam as the screens connect it
// (InstallView), for the tests below the screens.
inline void InstallShellView() {
  Display.trackedBug = &Shell.TrackedBug;
  Display.followTrackedBug = [](int x, int y) {
    Shell.ViewX = static_cast<int16_t>(x / 4);
    Shell.ViewY = static_cast<int16_t>(y / 4);
  };
  Display.stopTracking = [] { Shell.TrackedBug = 0; };
  Display.graphicsShown = [] { return Shell.GraphicsOn; };
  Display.liveMapShown = [] { return Shell.ViewMode == 1 && Shell.GraphicsOn; };
  Display.watchGraphShown = [] { return Shell.ViewMode == 2 && Shell.GraphicsOn; };
  Display.mainLoopRunning = [] { return Shell.SimRunning; };
  Display.shortOfTime = [] { return Shell.IdleCount < 2; };
  Display.bugPassDone = [] { Shell.IdleCount = 0; };
}
