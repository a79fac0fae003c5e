// Connects the screens and the view to the simulation's display seam, so the
// simulation's rules redraw and follow the view through these entry points
// without depending on them.

#include "gfx/blitter.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "sim/display_seam.h"

namespace {

void DrawViewportAtView() {
  DrawViewport(Shell.ViewX, Shell.ViewY);
}
void RepaintLiveMapCell(int cx, int cy) {
  PutPixelScreen(cx, cy, LiveMapCellColour(cx, cy));
}

void FollowTrackedBug(int x, int y) {
  Shell.ViewX = static_cast<int16_t>(x / 4);
  Shell.ViewY = static_cast<int16_t>(y / 4);
}
void StopTracking() {
  Shell.TrackedBug = 0;
}
bool ViewsDrawn() {
  return Shell.GraphicsOn;
}
bool RealTimeMapShown() {
  return Shell.ViewMode == 1 && Shell.GraphicsOn;
}
bool WatchShown() {
  return Shell.ViewMode == 2 && Shell.GraphicsOn;
}
bool LoopRunning() {
  return Shell.SimRunning;
}
bool NoSpareTime() {
  return Shell.IdleCount < 2;
}
void PacingAfresh() {
  Shell.IdleCount = 0;
}

}  // namespace

// The user-interface service inside long passes belongs to the shell, which
// installs it itself.
void InstallView() {
  Display.trackedBug = &Shell.TrackedBug;
  Display.followTrackedBug = FollowTrackedBug;
  Display.stopTracking = StopTracking;
  Display.graphicsShown = ViewsDrawn;
  Display.liveMapShown = RealTimeMapShown;
  Display.watchGraphShown = WatchShown;
  Display.mainLoopRunning = LoopRunning;
  Display.shortOfTime = NoSpareTime;
  Display.bugPassDone = PacingAfresh;
}

void InstallScreens() {
  InstallView();
  Display.drawViewport = DrawViewportAtView;
  Display.refreshInspector = RefreshInspector;
  Display.showInspector = ShowInspector;
  Display.repaintLiveMapCell = RepaintLiveMapCell;
  Display.drawLiveMap = DrawLiveMap;
  Display.drawWatchGraph = DrawWatchGraph;
  Display.drawStatisticsPanel = DrawStatisticsPanel;
}
