// The world that start-up makes or continues and shutdown keeps: the saved
// simulation file and the new-world generator, as the shell uses them.
#pragma once

#include <string>
#include <vector>

#include "files/saved_simulation.h"

// The saved simulation, in the working directory.
inline std::string SavedWorldFile() {
  return "Larvium.SIM";
}

// The view and pacing settings the save holds, from and into Shell.
SavedView SavedViewOfShell();
void TakeSavedView(const SavedView& view);

// Takes the lock on the save's folder for the whole run (Run.saveLockFd) and
// clears temporary files that ended processes left there.  False, with a
// line on standard error, when another Larvium holds it.
bool LockSavedWorld();
void UnlockSavedWorld();

// Whether start-up may offer to continue the save; says on the console why
// not when a file stands there that will be neither continued nor replaced.
bool SavedWorldOffered();

// Continues the saved simulation; false (with the reason) when the file
// cannot be read as a saved simulation, and then nothing usable was loaded
// and the file was moved aside, so that the new world's save cannot replace
// it.
bool LoadSavedWorld(std::string* error);
// The reason of a failed load as lines that fit the screen's width.
std::vector<std::string> ScreenLines(const std::string& text, size_t width);
// A new world that the user accepts, with its first bugs.
void GenerateNewWorld();
// Saves the whole simulation; false (with the reason) when the file could not
// be written, and then the previous save is untouched.
bool SaveWorld(std::string* error);

// Starts the autosave clock (when --autosave asked for one).
void StartAutosave();
// At the end of a tick: saves when the autosave time has come or the platform
// asks for a save now (TakeSaveRequest), and reports a failed autosave on
// standard error; the run goes on either way.
void AutosaveIfDue();
