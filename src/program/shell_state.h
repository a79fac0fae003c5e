// The interface's state that the screens and the shell read and change: the
// view, the tracked bug and the flags of the main loop.  One instance, `Shell`;
// ResetShellState gives every field its start-up value and is used by start-up
// and by tests.  The world itself is not here (sim/world.h): the interface
// reaches the program's world through ProgramWorld, and the simulation reaches
// the view only through its display seam.
#pragma once

#include <cstdint>

struct World;

struct ShellState {
  int32_t IdleCount = 10;      // 1 ms waits of the last pacing wait, minus one
  bool QuitFlag = false;       // ends the main loop
  bool SimRunning = false;     // true while the main loop runs
  bool TimingControl = true;   // pace each tick to the next clock tick (saved)
  bool GraphicsOn = true;      // views are drawn (saved)
  uint8_t ViewMode = 0;        // 0 viewport, 1 real-time map, 2 Watch-mode (saved)
  uint8_t WatchTimeScale = 0;  // 0 hours scale, 1 minutes scale (saved)
  bool CrittersShown = true;   // map-mode draws the bugs
  int16_t ViewX = 0;           // viewport centre in world pixels (saved)
  int16_t ViewY = 0;
  int16_t LocatorCellX = -1;  // cell last marked in the locator box (saved)
  int16_t LocatorCellY = -1;
  int16_t TrackedBug = 0;      // followed bug slot, 0 = none (saved)
  bool BugTestMode = false;    // the BUGTEST switch
  bool ContinueSaved = false;  // the start-up answer
  uint16_t LastClockTick = 0;  // clock tick seen at the end of the last wait
  uint8_t MouseClockTick = 0;  // clock tick of the last mouse poll
};

extern ShellState Shell;

void ResetShellState();

// The world the interface shows and the user's commands change: the
// program's one world, owned by the shell, which sets it once before anything
// is drawn (a test sets a world of its own).
void SetProgramWorld(World* world);
World& ProgramWorld();
