// The saved simulation, Larvium.SIM: a block container of seven blocks (the
// three world grids, the two bug tables, the program state block and the
// version text), each the byte image of what it holds, little-endian.
//
// Saving writes a temporary file of its own beside the save, checks every
// write, syncs it and renames it over the old file, so a failed save leaves
// the previous one as it was; a write-protected file or one that is not a
// regular file is never replaced.  Loading refuses a file that is not a
// container or lacks any byte of a world or state block, and otherwise checks
// every value that indexes memory or drives a loop and repairs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/run_block.h"
#include "sim/world.h"

constexpr const char* kSavedSimulationFile = "Larvium.SIM";
constexpr const char* kSavedVersionText = "1.13";
constexpr int kSavedDirectoryEntries = 16;
constexpr size_t kSavedStateBytes = 6144;   // SavedStateBlock
constexpr size_t kSavedVersionBytes = 256;  // SavedVersion
constexpr size_t kBugTableBytes = 64016;    // 4001 records of 16 bytes
// The seven blocks of the saved layout end at 269762; Larvium's own block
// follows them.
constexpr size_t kSavedLayoutBytes = 269762;
constexpr size_t kSavedFileBytes =
    kSavedLayoutBytes + kRunBlockBytes;  // a file written by this program

// The seven block names, in the order they are saved and loaded (the blocks
// themselves: files/saved_simulation_layout.h).
extern const char* const kSavedBlockNames[7];

// The version text of the last save, or of the last file loaded: a
// length-prefixed text and zeros after it.
struct SavedSimulationState {
  uint8_t SavedVersion[kSavedVersionBytes] = {};
  // The block of Larvium's own in the last file loaded, and whether the
  // loader kept the file's cell chains (sound, and saved with that block)
  // instead of rebuilding them.
  LoadedRunBlock run;
  bool chainsAsSaved = false;
};

extern SavedSimulationState SavedSim;

void ResetSavedSimulationState();

// What the file holds of the view and the pacing.  They are the interface's,
// not the world's: a save is handed them and a load hands them back.
struct SavedView {
  int16_t TrackedBug = 0;  // followed bug slot, 0 = none
  int16_t ViewX = 0;       // viewport centre in world pixels
  int16_t ViewY = 0;
  int16_t LocatorCellX = -1;  // cell last marked in the locator box
  int16_t LocatorCellY = -1;
  bool TimingControl = true;   // pace each tick to the next clock tick
  bool GraphicsOn = true;      // views are drawn
  uint8_t ViewMode = 0;        // 0 viewport, 1 real-time map, 2 Watch-mode
  uint8_t WatchTimeScale = 0;  // 0 hours scale, 1 minutes scale
};

// SavedStateBlock from and into the world and the view, and the two bug
// tables record by record, as the tables of files/saved_simulation_layout.h
// give them.  The state block's reserved bytes are written as zeros and
// ignored when read.
void EncodeSavedState(const World& world, const SavedView& view, uint8_t block[kSavedStateBytes]);
void DecodeSavedState(World& world, SavedView& view, const uint8_t block[kSavedStateBytes]);
void EncodeBugTable(const World& world, uint8_t bytes[kBugTableBytes]);
void DecodeBugTable(World& world, const uint8_t bytes[kBugTableBytes]);
void EncodeBugExtTable(const World& world, uint8_t bytes[kBugTableBytes]);
void DecodeBugExtTable(World& world, const uint8_t bytes[kBugTableBytes]);
// The records' reserved bytes cleared, so that a save writes them as zeros.
void ClearReservedBugBytes(World& world);

// Version texts compared byte by byte; a prefix is the smaller.  -1, 0, 1.
int CompareVersionText(const uint8_t version[kSavedVersionBytes], const char* text);

// Writes Larvium.SIM in the working directory (through a symbolic link, at
// its target).  False, with a one-line message in *error that names the file
// and the cause, when the save failed; the previous file is then left
// untouched and no temporary file remains.
bool SaveSimulation(World& world, const SavedView& view, std::string* error);
bool SaveSimulationAs(World& world, const SavedView& view, const std::string& path,
                      std::string* error);

enum class LoadStatus {
  kLoaded,      // the simulation is in memory (repaired where the file was bad)
  kUnreadable,  // not a saved simulation, or a damaged one: nothing was changed
};

// What a load found wrong, one line each, for the console.
struct LoadReport {
  std::vector<std::string> lines;
};

// Loads Larvium.SIM from the working directory and writes its report lines
// on the console.
LoadStatus LoadSimulation(World& world, SavedView& view);
LoadStatus LoadSimulationFrom(World& world, SavedView& view, const std::string& path,
                              LoadReport* report);
// The same from the bytes of a file in memory.
LoadStatus LoadSimulationFromBytes(World& world, SavedView& view, const uint8_t* data, size_t size,
                                   LoadReport* report);
