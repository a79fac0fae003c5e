// The command keys and the mouse click of the running simulation: one key per
// call, the mouse once per clock tick.
#include <cstdlib>

#include "gfx/pointer.h"
#include "platform/platform.h"
#include "program/shell_state.h"
#include "screens/dialogs.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "sim/world.h"

namespace {

// These limits keep the viewport inside the world: PollMouse takes the view's left and top edges
// as ViewX - 82 and ViewY - 82, so at the minimum of 82 both edges lie at 0.
constexpr int kViewMinX = 82, kViewMaxX = 7917;
constexpr int kViewMinY = 82, kViewMaxY = 5677;

bool TrackedSlotValid() {
  return Shell.TrackedBug >= 1 && Shell.TrackedBug <= kMaxBugs;
}

// The result may lie past the edge of the world, since HandleCommandKeys clamps after the key is
// handled and before it draws.
void MoveView(int dx, int dy) {
  if (!Shell.GraphicsOn) return;  // no beep: cursor keys are simply inactive
  Shell.ViewX = static_cast<int16_t>(Shell.ViewX + dx);
  Shell.ViewY = static_cast<int16_t>(Shell.ViewY + dy);
}

// Needed after more than the cursor keys: RunSimulation starts the view at 0, 0, and centring on a
// bug near an edge also leaves the range.
void ClampView() {
  if (Shell.ViewX < kViewMinX) Shell.ViewX = kViewMinX;
  if (Shell.ViewX > kViewMaxX) Shell.ViewX = kViewMaxX;
  if (Shell.ViewY < kViewMinY) Shell.ViewY = kViewMinY;
  if (Shell.ViewY > kViewMaxY) Shell.ViewY = kViewMaxY;
}

void CentreOnBug(int n) {
  World& world = ProgramWorld();
  // Bug positions are four times as fine as view positions, so a bug at x = 4000 centres the view
  // on 1000.
  Shell.ViewX = static_cast<int16_t>(world.Bugs[n].x / 4);
  Shell.ViewY = static_cast<int16_t>(world.Bugs[n].y / 4);
}

// A click in the viewport picks the live bug within 5 world pixels of the
// pointer on both axes; of several, the highest slot.
void PollMouse() {
  World& world = ProgramWorld();
  int x = 0, y = 0;
  bool pressed = false;
  ReadPointerAny(&x, &y, &pressed);
  if (!pressed) return;
  if (x < 24 && y < 12) {
    ShowAbout();
    return;
  }
  // Undoes the viewport's offset of 4 screen pixels and its half width of 82. With ViewX = 82,
  // pointer x = 4 gives world 0 and x = 86 gives 82, the centre.
  const int worldX = Shell.ViewX - 82 + x - 4;
  const int worldY = Shell.ViewY - 82 + y - 4;
  int hit = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    if (std::abs(world.Bugs[n].x / 4 - worldX) <= 5 &&
        std::abs(world.Bugs[n].y / 4 - worldY) <= 5) {
      hit = n;
    }
  }
  if (hit == 0) return;
  Shell.TrackedBug = static_cast<int16_t>(hit);
  ShowInspector(true);
  Beep();
}

void HandleExtendedKey(int scan) {
  switch (scan) {
    case kScanF1:
      ShowAbout();
      break;
    case kScanF2:
      ShowFreeMemory();
      break;
    case kScanF3:
      ShowHelp();
      break;
    case kScanF4:
      ShowConfiguration();
      break;
    case kScanUp:
      MoveView(0, -9);
      break;
    case kScanDown:
      MoveView(0, 9);
      break;
    case kScanLeft:
      MoveView(-9, 0);
      break;
    case kScanRight:
      MoveView(9, 0);
      break;
    case kScanHome:
      // Six on each axis is about 8.5 along the diagonal, close to the 9 of a straight step.
      MoveView(-6, -6);
      break;
    case kScanPgUp:
      MoveView(6, -6);
      break;
    case kScanEnd:
      MoveView(-6, 6);
      break;
    case kScanPgDn:
      MoveView(6, 6);
      break;
    default:
      break;
  }
}

void HandleKey(int key) {
  World& world = ProgramWorld();
  switch (key) {
    case kKeyEsc:
      QuitPrompt();
      break;
    case 'G':
      Shell.GraphicsOn = !Shell.GraphicsOn;
      SetUpViewScreen();
      break;
    case 'W':
      if (!Shell.GraphicsOn) {
        Beep();
        break;
      }
      Shell.ViewMode = Shell.ViewMode >= 2 ? 0 : Shell.ViewMode + 1;
      SetUpViewScreen();
      break;
    case 'S':
      if (!Shell.GraphicsOn || Shell.ViewMode != 2) {
        Beep();
        break;
      }
      // Flips between 0, the linear history in DrawWatchGraph, and 1, the logarithmic one.
      Shell.WatchTimeScale = (Shell.WatchTimeScale + 1) % 2;
      SetUpViewScreen();
      break;
    case 'M':
      if (!Shell.GraphicsOn) {
        Beep();
        break;
      }
      MapModeScreen();
      break;
    case 'R':
      RebuildCellIndex(world);
      break;
    case 'T':
      Shell.TimingControl = !Shell.TimingControl;
      break;
    case kKeyEnter:
      if (TrackedSlotValid() && Shell.GraphicsOn) {
        CentreOnBug(Shell.TrackedBug);
        // Slot 0 means that no bug is tracked, so a second Enter does nothing until another bug is
        // picked.
        Shell.TrackedBug = 0;
        SetUpViewScreen();
      }
      break;
    case ']':
      if (Shell.GraphicsOn) StepTrackedBug(1);
      break;
    case '[':
      if (Shell.GraphicsOn) StepTrackedBug(-1);
      break;
    default:
      break;
  }
}

}  // namespace

bool QuitAsked() {
  return Plat().QuitRequested();
}

int ReadKeyUpper(int* scan) {
  int key = Plat().ReadKey();
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  if (key == 0) {
    // A key of 0 announces an extended key. Its scan code is read even when the caller passes no
    // scan, or the next call would take it for an ordinary key.
    const int second = Plat().ReadKey();
    if (scan) *scan = second;
  }
  return key;
}

int NextLiveSlot(int from, int direction) {
  World& world = ProgramWorld();
  // An invalid start becomes 0, a position the walk never stops on, so [ begins at kMaxBugs and ]
  // at 1.
  const int s = from >= 1 && from <= kMaxBugs ? from : 0;
  int k = s;
  int laps = 0;
  for (;;) {
    k += direction;
    if (k > kMaxBugs) {
      k = 1;
      ++laps;
    } else if (k < 1) {
      k = kMaxBugs;
      ++laps;
    }
    if (BugLive(world, k)) return k;  // s itself when it is the only live slot
    // Coming back to s after the wrap makes laps 2 and ends the search. From s = 0 that never
    // happens, and the second wrap ends it instead.
    if (k == s) ++laps;
    if (laps > 1) return 0;
  }
}

void StepTrackedBug(int direction) {
  // With no live bug this stores 0: the view stays where it is, but the inspector is still shown.
  Shell.TrackedBug = static_cast<int16_t>(NextLiveSlot(Shell.TrackedBug, direction));
  if (Shell.TrackedBug > 0) CentreOnBug(Shell.TrackedBug);
  ShowInspector(true);
}

void HandleCommandKeys() {
  // A request to end from outside is quit-and-save: the main loop ends at the
  // end of the pass, and no key is handled meanwhile (they would all be ESC).
  if (QuitAsked()) {
    Shell.QuitFlag = true;
    return;
  }
  const uint8_t now = Plat().ClockTick();
  if (now != Shell.MouseClockTick && Shell.GraphicsOn) PollMouse();
  // The clock is read afresh because PollMouse may have opened a screen, and ticks that passed
  // meanwhile must not count as a new one.
  Shell.MouseClockTick = Plat().ClockTick();

  if (!Plat().KeyAvailable()) return;
  int scan = 0;
  const int key = ReadKeyUpper(&scan);
  if (key == 0) {
    HandleExtendedKey(scan);
  } else {
    HandleKey(key);
  }
  // Drops keys that queued up while this one was handled, so a held key does not go on acting
  // after its release.
  Plat().DrainKeyboard();
  ClampView();
  DrawViewport(Shell.ViewX, Shell.ViewY);
}

void ServiceUserInterface() {
  HandleCommandKeys();
  if (Plat().ClockTick() != Shell.LastClockTick) DrawViewport(Shell.ViewX, Shell.ViewY);
  Shell.LastClockTick = Plat().ClockTick();
}
