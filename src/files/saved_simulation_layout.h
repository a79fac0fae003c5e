// The saved simulation's blocks, and the tables of its state block and of
// the records of its two bug tables (see files/saved_fields.h): the one
// description that saving, loading and the repairs of a load all follow.
#pragma once

#include <span>
#include <vector>

#include "files/saved_fields.h"
#include "files/saved_simulation.h"
#include "sim/world.h"

// What a save writes and a load fills: the world, and the view the
// interface hands over.  The state block's table reaches both through it.
struct SavedSubject {
  World& world;
  SavedView& view;
};

constexpr size_t kSavedRecordBytes = 16;

std::span<const SavedField<SavedSubject>> SavedStateFields();
std::span<const SavedField<BugRec>> SavedBugFields();
std::span<const SavedField<BugExtRec>> SavedBugExtFields();

// What a load does when a block is missing or short.
enum class SavedBlockKind : uint8_t {
  kNeeded,       // the file is damaged and nothing is loaded
  kOlderLack,    // older versions' files lack it: it reads as zeros
  kLarviumsOwn,  // this program's own, which other readers pass over: it
                 // reads as zeros, and a file of it alone is no simulation
};

// One block of the file, in file order: how its bytes are made from memory,
// read back and repaired.
struct SavedBlock {
  const char* name;
  size_t bytes;
  SavedBlockKind kind;
  void (*encode)(SavedSubject& subject, uint8_t* image);
  void (*decode)(SavedSubject& subject, const uint8_t* image);  // may be none
  // After every block is decoded, in file order (a block that reads the
  // others' repaired values is taken up here).
  void (*repair)(SavedSubject& subject, RepairContext& context);
};

std::span<const SavedBlock> SavedBlocks();

// The bytes of every block side by side, in the order of SavedBlocks; zeros
// until they are filled.
struct SavedImages {
  SavedImages();
  uint8_t* Block(size_t k) { return bytes.data() + at[k]; }
  const uint8_t* Block(size_t k) const { return bytes.data() + at[k]; }

  std::vector<uint8_t> bytes;
  std::vector<size_t> at;     // where each block starts, and the end
  std::vector<size_t> found;  // the bytes of each the file held
};

// The repairs of a load, after every block is decoded: `images` holds each
// block's bytes as the file holds them.  Adds a report line per kind of
// damage found.
void RepairLoadedSimulation(SavedSubject& subject, const SavedImages& images, LoadReport* report);

void RepairStateBlock(SavedSubject& subject, RepairContext& context);
void RepairBugTable(SavedSubject& subject, RepairContext& context);
void RepairBugExtTable(SavedSubject& subject, RepairContext& context);
void LoadRunBlock(SavedSubject& subject, RepairContext& context);
