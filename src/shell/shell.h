// The program shell: start-up, the main loop and its pacing, the command keys
// and view modes, the extinction stop and shutdown.
#pragma once

#include <cstdint>
#include <string>

// The program's own units, in their start order (back buffer, mouse, file
// helpers, video start-up, fonts, block container, height field).
void StartUnits();

// Everything from the random seed to "Initialization complete.".  Returns only
// when a world exists.
void StartUp();
// The start-up question about a saved simulation (sets ContinueSaved).
void AskToContinue();
// The eight BUGTEST pages, each ended by one key byte.
void ShowBugTestPages();

// The main loop; returns when QuitFlag is set.
void RunSimulation();
// Shows the extinction message over the map and waits for Enter or ESC.
void ExtinctionStop();
// Saves, leaves graphics, writes the banner and ends the program.
[[noreturn]] void ShutDown();

// One key and (once per clock tick) the mouse.
void HandleCommandKeys();
// HandleCommandKeys, then the viewport at most once per clock tick; called
// from inside long simulation passes.
void ServiceUserInterface();
// The ESC prompt: sets QuitFlag on Y or Enter.
void QuitPrompt();
// ] (direction +1) and [ (direction -1).
void StepTrackedBug(int direction);
// The slot that ] or [ moves to from `from`, 0 when none is live.
int NextLiveSlot(int from, int direction);
// The modal map-mode of key M.
void MapModeScreen();

// True while someone outside (window close, SIGINT, SIGTERM) asks the program
// to end; meanwhile the platform's key reads answer ESC.
bool QuitAsked();

// Reads one key upper-cased.  An extended key is read whole: the result is
// 0 and the scan code is stored in *scan (when given).
int ReadKeyUpper(int* scan = nullptr);
