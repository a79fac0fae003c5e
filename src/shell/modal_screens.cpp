// The shell's modal screens: the quit prompt and map-mode.  Both keep the
// screen they cover in the back buffer.
#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "shell/shell.h"

void QuitPrompt() {
  CopyScreenToBack(0, 0, 319, 199);
  FillRect(4, 74, 167, 91, Target::kScreen, 0);
  FillRect(5, 75, 166, 90, Target::kScreen, 1);
  TextScreen(5, 77, "Quit & Save? (Y/N)", 14, 4);
  for (;;) {
    // A request from outside to end answers yes: the world is saved.
    if (QuitAsked()) {
      Shell.QuitFlag = true;
      return;
    }
    const int key = ReadKeyUpper();
    if (key == 'Y' || key == kKeyEnter) {
      Shell.QuitFlag = true;  // the screen stays as it is until shutdown
      return;
    }
    if (key == 'N' || key == kKeyEsc) {
      CopyBackToScreen(0, 0, 319, 199);
      return;
    }
  }
}

namespace {

bool EndsMapMode(int key) {
  return key == kKeyEnter || key == kKeyEsc || key == 'G' || key == 'M' || key == 'Q';
}

}  // namespace

void MapModeScreen() {
  DrawMapMode();
  ConfinePointer(2, 2, 247, 177);
  SetPointerPosition((Shell.ViewX / 32) * 2, Shell.ViewY / 32);
  int cx = 0, cy = 0;
  bool down = false;
  ReadPointerAny(&cx, &cy, &down);

  int key = -1;  // -1: no key read in the last wait
  for (;;) {
    if (key == kKeySpace) {
      Shell.CrittersShown = !Shell.CrittersShown;
      if (Shell.CrittersShown) {
        DrawMapBugs();
      } else {
        DrawMapTerrain();
      }
    }
    DrawImageScreenMasked(cx - 2, cy - 2, Images.PointerImages[1]);

    // Until the clock ticks, a key arrives or a button goes down.  The
    // platform sleeps in between (1 ms steps where it cannot sleep on input).
    const uint8_t start = Plat().ClockTick();
    int px = cx, py = cy;
    key = -1;
    for (;;) {
      if (Plat().KeyAvailable()) {
        // An extended key is read whole, so its scan code (77 for Right, 71
        // for Home, 81 for PgDn) is never taken for M, G or Q.
        key = ReadKeyUpper();
      }
      ReadPointerAny(&px, &py, &down);
      if (key >= 0 || down || Plat().ClockTick() != start) break;
      Plat().WaitForTickOrInput(start, 1);
    }
    CopyBackToScreen(cx - 2, cy - 2, cx + 2, cy + 2);
    cx = px;
    cy = py;
    if (EndsMapMode(key) || down) break;
  }

  Plat().DrainKeyboard();
  const bool clicked = down;
  // Wait for the release, so the click does not go on to pick a bug.
  while (down && !QuitAsked()) {
    Plat().DelayMs(1);
    int x = 0, y = 0;
    ReadPointerAny(&x, &y, &down);
  }
  if (key == kKeyEnter || clicked) {
    // The centre of the cell under the cursor.
    Shell.ViewX = static_cast<int16_t>(cx * 32 + 16);
    Shell.ViewY = static_cast<int16_t>(cy * 32 + 16);
    Shell.TrackedBug = 0;
  }
  SetUpViewScreen();
}
