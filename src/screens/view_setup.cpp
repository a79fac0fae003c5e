// The fixed parts of the whole screen for the current view: the viewport's
// frame and inspector panel, the live map, the Watch-mode frame and labels,
// or the "Simulation Running" screen while graphics are off.  The live
// contents are drawn afterwards by their own screens.

#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "gfx/pointer.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "sim/census_state.h"
#include "sim/simulation.h"

namespace {

void UseDefaultPalette() {
  Gfx.WorkingPalette = Gfx.DefaultPalette;
  UploadPalette();
}

// Each shown count one below its value, so the next census redraws every line.
void ForcePanelRedraw() {
  World& world = ProgramWorld();
  world.Census.ShownCounts[kShownTotal] = static_cast<int16_t>(world.Census.Population - 1);
  world.Census.ShownCounts[kShownMax] = static_cast<int16_t>(world.Census.PopMax - 1);
  world.Census.ShownCounts[kShownCarn] = static_cast<int16_t>(world.Census.PopCarn - 1);
  world.Census.ShownCounts[kShownHerb] = static_cast<int16_t>(world.Census.PopHerb - 1);
  world.Census.ShownCounts[kShownOmni] = static_cast<int16_t>(world.Census.PopOmni - 1);
  world.Census.ShownCounts[kShownAbno] = static_cast<int16_t>(world.Census.PopAbno - 1);
}

void SetUpGraphicsOff() {
  DrawImageScreen(122, 77, Images.LogoImages[0]);
  TextScreen(78, 30, "Simulation Running", 10, 4);
  TextScreen(89, 155, "Press \"G\" to toggle graphics", 10, 1);
}

void SetUpViewportScreen() {
  World& world = ProgramWorld();
  ClearDevice();
  UseDefaultPalette();
  FillRect(4, 4, 168, 168, Target::kScreen, 1);
  // A three-pixel divider in the bottom strip.
  FillRect(137, 170, 137, 199, Target::kScreen, 15);
  FillRect(138, 170, 138, 199, Target::kScreen, 7);
  FillRect(139, 170, 139, 199, Target::kScreen, 8);
  for (int i = 0; i <= 3; ++i) BevelFrame(i, i, 171 - i, 171 - i);
  RaisedPanel(173, 0, 319, 199);
  SunkenField(178, 5, 314, 195, 0);
  // The locator box was cleared with the screen: have the next frame mark it
  // again even when the view has not moved to another cell.
  Shell.LocatorCellX = -1;
  Shell.LocatorCellY = -1;
  RunCensus(world);
  ShowInspector(true);
  ConfinePointer(4, 4, 166, 166);
}

void SetUpLiveMapScreen() {
  ClearDevice();
  BuildMapPalette();
  DrawLiveMap();
}

struct TimeLabels {
  const char* text[9];
};

constexpr int kTimeLabelX[9] = {27, 59, 91, 123, 155, 187, 219, 251, 282};
constexpr TimeLabels kHoursLabels = {
    {"T-16h", "T-14h", "T-12h", "T-10h", "T-8h", "T-6h", "T-4h", "T-2h", "T-0"}};
constexpr TimeLabels kMinutesLabels = {
    {"T-8h", "T-4h", "T-2h", "T-1h", "T-28m", "T-13m", "T-5.6m", "T-1.9m", "T-0"}};

void SetUpWatchScreen() {
  ClearDevice();
  Gfx.WorkingPalette = Gfx.DefaultPalette;
  const uint8_t background[3] = {0, 0, 16};
  const uint8_t grid[3] = {0, 0, 25};
  for (int c = 0; c < 3; ++c) {
    Gfx.WorkingPalette[16 * 3 + c] = background[c];
    Gfx.WorkingPalette[17 * 3 + c] = grid[c];
  }
  UploadPalette();
  RaisedPanel(28, 0, 291, 135);
  SunkenField(32, 4, 287, 131, 16);
  TextScreen(100, 40, "Synchronizing", 10, 4);
  TextScreen(80, 165, "[Press \"S\" to toggle time-scale]", 10, 1);
  const char* axis[5][2] = {{"4000 -", "- 4000"},
                            {"3000 -", "- 3000"},
                            {"2000 -", "- 2000"},
                            {"1000 -", "- 1000"},
                            {"0000 -", "- 0000"}};
  const int axisY[5] = {4, 36, 67, 98, 129};
  for (int k = 0; k < 5; ++k) {
    TextScreen(2, axisY[k], axis[k][0], 10, 3);
    TextScreen(293, axisY[k], axis[k][1], 10, 3);
  }
  const TimeLabels& labels = Shell.WatchTimeScale == 0 ? kHoursLabels : kMinutesLabels;
  for (int k = 0; k < 9; ++k) TextScreen(kTimeLabelX[k], 137, labels.text[k], 10, 3);
}

}  // namespace

void SetUpViewScreen() {
  ClearDevice();
  UseDefaultPalette();
  ForcePanelRedraw();
  if (!Shell.GraphicsOn) {
    SetUpGraphicsOff();
    return;
  }
  switch (Shell.ViewMode) {
    case 0:
      SetUpViewportScreen();
      break;
    case 1:
      SetUpLiveMapScreen();
      break;
    case 2:
      SetUpWatchScreen();
      break;
    default:
      break;
  }
}
