// Connects the screens to the simulation's display seam, so the simulation's
// rules redraw through these entry points without depending on them.

#include "gfx/blitter.h"
#include "screens/screens.h"
#include "program/shell_state.h"
#include "sim/display_seam.h"

namespace {

void DrawViewportAtView() {
  DrawViewport(Shell.ViewX, Shell.ViewY);
}
void RepaintLiveMapCell(int cx, int cy) {
  PutPixelScreen(cx, cy, LiveMapCellColour(cx, cy));
}

}  // namespace

// The user-interface service inside long passes belongs to the shell, which
// installs it itself.
void InstallScreens() {
  Display.drawViewport = DrawViewportAtView;
  Display.refreshInspector = RefreshInspector;
  Display.showInspector = ShowInspector;
  Display.repaintLiveMapCell = RepaintLiveMapCell;
  Display.drawLiveMap = DrawLiveMap;
  Display.drawWatchGraph = DrawWatchGraph;
  Display.drawStatisticsPanel = DrawStatisticsPanel;
}
