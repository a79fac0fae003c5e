// The program-wide shell state that the other subsystems read and change:
// the tick counter, the view state, the tracked bug and the flags of the main
// loop.  One instance, `Shell`; ResetShellState gives every field its start-up
// value and is used by start-up and by tests.
#pragma once

#include <cstdint>

// TickCount is unsigned, so that a run past 2^31 ticks counts on and every
// rule that takes it modulo a power of two keeps its rhythm; it wraps to 0
// after 2^32 ticks (over seven years at 18.2 ticks a second), which keeps that
// rhythm too.  The file holds the same four bytes either way.
struct ShellState {
  uint32_t TickCount = 0;      // ticks since the world was created (saved)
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
  int16_t TrackedBug = 0;              // followed bug slot, 0 = none (saved)
  bool BugTestMode = false;            // the BUGTEST switch
  bool ContinueSaved = false;          // the start-up answer
  uint16_t LastClockTick = 0;          // clock tick seen at the end of the last wait
  uint8_t MouseClockTick = 0;          // clock tick of the last mouse poll
  int16_t SeaLevel = 0;                // flood level of the accepted world (saved)
  uint8_t TileVariation[16][16] = {};  // [cell x mod 16][cell y mod 16], 0..14
};

extern ShellState Shell;

void ResetShellState();
