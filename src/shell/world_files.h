// The world that start-up makes or continues and shutdown keeps: the saved
// simulation file and the new-world generator, as the shell uses them.
#pragma once

#include <string>

// The saved simulation, in the working directory.
inline std::string SavedWorldFile() {
  return "Larvium.SIM";
}

// Continues the saved simulation; false (with the reason) when the file
// cannot be read as a saved simulation, and then nothing usable was loaded.
bool LoadSavedWorld(std::string* error);
// A new world that the user accepts, with its first bugs.
void GenerateNewWorld();
// Saves the whole simulation; false (with the reason) when the file could not
// be written, and then the previous save is untouched.
bool SaveWorld(std::string* error);
