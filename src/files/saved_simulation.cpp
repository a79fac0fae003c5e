// Loading the whole simulation.  A file is read whole into its byte images
// before anything in memory changes, so a file that turns out damaged is
// refused with the simulation in memory untouched.
#include "files/saved_simulation.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "files/container.h"
#include "platform/platform.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

constexpr int kVersionBlock = 6;
// The three grids, the two tables and the state block: a simulation needs
// every byte of each.  The version text may be missing (older versions).
constexpr int kWorldBlocks = 6;
constexpr size_t kBlockBytes[kWorldBlocks] = {kCellCount,     kCellCount,     kCellCount,
                                              kBugTableBytes, kBugTableBytes, kSavedStateBytes};

// The six blocks as bytes, in file order.
struct WorldImage {
  uint8_t grids[3][kCellCount];
  uint8_t bugs[kBugTableBytes];
  uint8_t bugExt[kBugTableBytes];
  uint8_t state[kSavedStateBytes];

  uint8_t* Block(int k) {
    if (k < 3) return grids[k];
    return k == 3 ? bugs : k == 4 ? bugExt : state;
  }
};

// What is wrong with one block, or "" when all its bytes are in the file.
std::string BlockProblem(const BlockEntry& entry, uint32_t fileSize, int k) {
  const std::string name = kSavedBlockNames[k];
  const size_t want = kBlockBytes[k];
  if (!entry.found) return "block " + name + " is missing";
  if (entry.size < want) {
    return "block " + name + " holds " + std::to_string(entry.size) + " of its " +
           std::to_string(want) + " bytes";
  }
  const size_t inside = entry.offset >= fileSize ? 0 : fileSize - entry.offset;
  if (inside < want) {
    return "only " + std::to_string(inside) + " of the " + std::to_string(want) +
           " bytes of block " + name + " lie inside the file";
  }
  return "";
}

// One line for the console and the screen: the first damaged block, and how
// many more there are.
std::string DamageLine(const std::string& name, const std::vector<std::string>& problems) {
  std::string line = Quoted(name) + " is damaged: " + problems.front();
  if (problems.size() > 1) {
    line += " (and " + std::to_string(problems.size() - 1) + " more block" +
            (problems.size() > 2 ? "s" : "") + ")";
  }
  return line + ".";
}

// Reads the blocks of an open container; commits them to memory only when
// every world and state block is there in full.  Closes the container.
LoadStatus LoadOpenContainer(World& world, SavedView& view, Container& c, const std::string& name,
                             LoadReport* report) {
  auto image = std::make_unique<WorldImage>();
  std::vector<std::string> problems;
  int found = 0;
  for (int k = 0; k < kWorldBlocks; ++k) {
    const BlockEntry entry = LookUpBlock(c, kSavedBlockNames[k]);
    found += entry.found ? 1 : 0;
    std::string problem = BlockProblem(entry, c.fileSize, k);
    if (problem.empty()) {
      // A read error is told on the console by the read itself.
      const size_t got = LoadBlock(c, kSavedBlockNames[k], image->Block(k), kBlockBytes[k]);
      if (got < kBlockBytes[k]) {
        problem = "block " + std::string(kSavedBlockNames[k]) + " could be read only in part (" +
                  std::to_string(got) + " of " + std::to_string(kBlockBytes[k]) + " bytes)";
      }
    }
    if (!problem.empty()) problems.push_back(problem);
  }
  // A file without a version block is older than every version.
  uint8_t version[kSavedVersionBytes] = {};
  const bool versioned = LookUpBlock(c, kSavedBlockNames[kVersionBlock]).found;
  if (versioned) LoadBlock(c, kSavedBlockNames[kVersionBlock], version, kSavedVersionBytes);
  std::vector<uint8_t> run;
  if (LookUpBlock(c, kRunBlockName).found) {
    run.assign(kRunBlockBytes, 0);
    run.resize(LoadBlock(c, kRunBlockName, run.data(), kRunBlockBytes));
  }
  CloseContainer(c);
  if (found == 0 && !versioned) {
    report->lines.push_back(Quoted(name) + " holds no saved simulation.");
    return LoadStatus::kUnreadable;
  }
  if (!problems.empty()) {
    report->lines.push_back(DamageLine(name, problems));
    return LoadStatus::kUnreadable;
  }
  std::memcpy(world.AltMap, image->grids[0], kCellCount);
  std::memcpy(world.FoodMap, image->grids[1], kCellCount);
  std::memcpy(world.BugMap, image->grids[2], kCellCount);
  DecodeBugTable(world, image->bugs);
  DecodeBugExtTable(world, image->bugExt);
  DecodeSavedState(world, view, image->state);
  std::memcpy(SavedSim.SavedVersion, version, kSavedVersionBytes);
  RepairLoadedSimulation(world, view, report);
  const bool runKnown = DecodeRunBlock(world, run.data(), run.size(), &SavedSim.run);
  // Chains saved with the run's own block are those the next tick would
  // have walked: kept, since a rebuild orders each chain afresh, and which
  // of two bugs at one distance a bug sees first follows that order.
  SavedSim.chainsAsSaved = runKnown && SavedSim.run.hasGenerator && CellIndexMatchesBugs(world);
  if (!SavedSim.chainsAsSaved) RebuildCellIndex(world);
  return LoadStatus::kLoaded;
}

LoadStatus NotAContainer(const std::string& name, LoadReport* report) {
  report->lines.push_back(Quoted(name) + " cannot be read as a saved simulation.");
  return LoadStatus::kUnreadable;
}

}  // namespace

LoadStatus LoadSimulationFrom(World& world, SavedView& view, const std::string& path,
                              LoadReport* report) {
  Container c;
  OpenContainer(c, path);
  if (ContainerStatus != kContainerOk) return NotAContainer(path, report);
  return LoadOpenContainer(world, view, c, path, report);
}

LoadStatus LoadSimulationFromBytes(World& world, SavedView& view, const uint8_t* data, size_t size,
                                   LoadReport* report) {
  const std::string name = "data in memory";
  if (data == nullptr || size == 0) return NotAContainer(name, report);
  // Read-only stream over the caller's bytes; nothing writes through it.
  FILE* stream = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (stream == nullptr) return NotAContainer(name, report);
  Container c;
  OpenContainerStream(c, stream, name);
  if (ContainerStatus != kContainerOk) return NotAContainer(name, report);
  return LoadOpenContainer(world, view, c, name, report);
}

LoadStatus LoadSimulation(World& world, SavedView& view) {
  LoadReport report;
  const LoadStatus status = LoadSimulationFrom(world, view, kSavedSimulationFile, &report);
  for (const std::string& line : report.lines) Plat().ConsoleWrite(line + "\n");
  return status;
}
