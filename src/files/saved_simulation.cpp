// Loading the whole simulation.  A file is read whole into its byte images
// before anything in memory changes, so a file that turns out damaged is
// refused with the simulation in memory untouched.
#include "files/saved_simulation.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "files/container.h"
#include "files/saved_simulation_layout.h"
#include "platform/platform.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

// What is wrong with a needed block, or "" when all its bytes are in the file.
std::string BlockProblem(const BlockEntry& entry, uint32_t fileSize, const SavedBlock& block) {
  const std::string name = block.name;
  const size_t want = block.bytes;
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
// every needed block is there in full.  Closes the container.
LoadStatus LoadOpenContainer(SavedSubject subject, Container& c, const std::string& name,
                             LoadReport* report) {
  const std::span<const SavedBlock> blocks = SavedBlocks();
  // A block the file lacks, or holds only in part, reads as zeros.
  SavedImages images;
  std::vector<std::string> problems;
  // A file holding none of the saved layout's blocks holds no simulation.
  bool anyFound = false;
  for (size_t k = 0; k < blocks.size(); ++k) {
    const SavedBlock& block = blocks[k];
    const BlockEntry entry = LookUpBlock(c, block.name);
    if (block.kind != SavedBlockKind::kLarviumsOwn) anyFound = anyFound || entry.found;
    if (block.kind != SavedBlockKind::kNeeded) {
      if (entry.found) images.found[k] = LoadBlock(c, block.name, images.Block(k), block.bytes);
      continue;
    }
    std::string problem = BlockProblem(entry, c.fileSize, block);
    if (problem.empty()) {
      // A read error is told on the console by the read itself.
      images.found[k] = LoadBlock(c, block.name, images.Block(k), block.bytes);
      if (images.found[k] < block.bytes) {
        problem = "block " + std::string(block.name) + " could be read only in part (" +
                  std::to_string(images.found[k]) + " of " + std::to_string(block.bytes) +
                  " bytes)";
      }
    }
    if (!problem.empty()) problems.push_back(problem);
  }
  CloseContainer(c);
  if (!anyFound) {
    report->lines.push_back(Quoted(name) + " holds no saved simulation.");
    return LoadStatus::kUnreadable;
  }
  if (!problems.empty()) {
    report->lines.push_back(DamageLine(name, problems));
    return LoadStatus::kUnreadable;
  }
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (blocks[k].decode != nullptr) blocks[k].decode(subject, images.Block(k));
  }
  RepairLoadedSimulation(subject, images, report);
  // Chains saved with the run's own block are those the next tick would
  // have walked: kept, since a rebuild orders each chain afresh, and which
  // of two bugs at one distance a bug sees first follows that order.
  SavedSim.chainsAsSaved =
      SavedSim.run.present && SavedSim.run.hasGenerator && CellIndexMatchesBugs(subject.world);
  if (!SavedSim.chainsAsSaved) RebuildCellIndex(subject.world);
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
  return LoadOpenContainer({world, view}, c, path, report);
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
  return LoadOpenContainer({world, view}, c, name, report);
}

LoadStatus LoadSimulation(World& world, SavedView& view) {
  LoadReport report;
  const LoadStatus status = LoadSimulationFrom(world, view, kSavedSimulationFile, &report);
  for (const std::string& line : report.lines) Plat().ConsoleWrite(line + "\n");
  return status;
}
