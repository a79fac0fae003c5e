// Saving and loading the whole simulation.
#include "files/saved_simulation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/container.h"
#include "platform/platform.h"
#include "sim/world.h"

namespace {

constexpr int kAltBlock = 0, kFoodBlock = 1, kBugMapBlock = 2, kBugsBlock = 3, kBugExtBlock = 4,
              kStateBlock = 5, kVersionBlock = 6;

// The seven blocks as bytes, in file order.
struct SavedBlocks {
  uint8_t bugs[kBugTableBytes];
  uint8_t bugExt[kBugTableBytes];
  uint8_t state[kSavedStateBytes];
};

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable.
bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void SetVersionText() {
  std::memset(SavedSim.SavedVersion, 0, kSavedVersionBytes);
  const size_t length = std::strlen(kSavedVersionText);
  SavedSim.SavedVersion[0] = static_cast<uint8_t>(length);
  std::memcpy(SavedSim.SavedVersion + 1, kSavedVersionText, length);
}

void ClearReservedBytes() {
  for (int n = 0; n < kBugSlots; ++n) {
    std::memset(Sim.Bugs[n].reserved, 0, sizeof Sim.Bugs[n].reserved);
    std::memset(Sim.BugExt[n].reserved, 0, sizeof Sim.BugExt[n].reserved);
  }
}

// Writes the seven blocks into the container; false at the first failure.
bool WriteBlocks(Container& c, const SavedBlocks& b) {
  const struct {
    const void* data;
    size_t size;
  } blocks[7] = {{Sim.AltMap, kCellCount},
                 {Sim.FoodMap, kCellCount},
                 {Sim.BugMap, kCellCount},
                 {b.bugs, kBugTableBytes},
                 {b.bugExt, kBugTableBytes},
                 {b.state, kSavedStateBytes},
                 {SavedSim.SavedVersion, kSavedVersionBytes}};
  for (int i = 0; i < 7; ++i) {
    SaveBlock(c, kSavedBlockNames[i], blocks[i].data, static_cast<uint16_t>(blocks[i].size));
    if (ContainerStatus != kContainerOk || c.writeFailed) return false;
  }
  return true;
}

}  // namespace

bool SaveSimulation(std::string* error) {
  return SaveSimulationAs(kSavedSimulationFile, error);
}

bool SaveSimulationAs(const std::string& path, std::string* error) {
  SetVersionText();
  ClearReservedBytes();
  auto blocks = std::make_unique<SavedBlocks>();
  EncodeBugTable(blocks->bugs);
  EncodeBugExtTable(blocks->bugExt);
  EncodeSavedState(blocks->state);

  const std::string temp = path + ".tmp";
  const bool hadPrevious = ::access(path.c_str(), F_OK) == 0;
  const std::string kept = hadPrevious ? "; the previous save was left as it was." : ".";
  auto fail = [&](const std::string& what, int code) {
    if (error) {
      *error = "Saving " + Quoted(path) + " failed: " + what +
               (code != 0 ? std::string(" (") + std::strerror(code) + ")" : std::string()) + kept;
    }
    return false;
  };

  // A temporary file left by a save that was cut off is only ever ours.
  struct stat stale {};
  if (::stat(temp.c_str(), &stale) == 0 && S_ISREG(stale.st_mode)) std::remove(temp.c_str());
  Container c;
  errno = 0;
  CreateContainer(c, temp, kSavedDirectoryEntries);
  if (ContainerStatus != kContainerOk) {
    int code = errno;
    struct stat info {};
    if (::stat(temp.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) code = EISDIR;
    return fail("cannot create " + Quoted(temp), code);
  }
  errno = 0;
  bool written = WriteBlocks(c, *blocks);
  written = written && std::fflush(c.handle) == 0 && ::fsync(::fileno(c.handle)) == 0;
  int code = errno;
  const bool closed = CloseContainer(c);
  if (!closed && code == 0) code = errno;
  if (!written || !closed) {
    std::remove(temp.c_str());
    return fail("cannot write " + Quoted(temp), code);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    code = errno;
    std::remove(temp.c_str());
    return fail("cannot replace it with " + Quoted(temp), code);
  }
  if (!SyncFolder(FolderOf(path))) {
    code = errno;
    if (error) {
      *error = "Saving " + Quoted(path) +
               ": the file was written but its folder could not be synced (" + std::strerror(code) +
               ").";
    }
    return false;
  }
  return true;
}

namespace {

// Reads the blocks of an open container into memory; a block the file lacks
// leaves its memory as it was.  Closes the container.
LoadStatus LoadOpenContainer(Container& c, const std::string& name, LoadReport* report) {
  int found = 0;
  auto load = [&](int block, void* destination, size_t size) {
    LoadBlock(c, kSavedBlockNames[block], destination, size);
    const bool present = ContainerStatus == kContainerOk;
    found += present ? 1 : 0;
    return present;
  };
  load(kAltBlock, Sim.AltMap, kCellCount);
  load(kFoodBlock, Sim.FoodMap, kCellCount);
  load(kBugMapBlock, Sim.BugMap, kCellCount);
  // The records and the state block go through their byte images, which start
  // as the current memory so that a short block changes only what it holds.
  auto blocks = std::make_unique<SavedBlocks>();
  EncodeBugTable(blocks->bugs);
  if (load(kBugsBlock, blocks->bugs, kBugTableBytes)) DecodeBugTable(blocks->bugs);
  EncodeBugExtTable(blocks->bugExt);
  if (load(kBugExtBlock, blocks->bugExt, kBugTableBytes)) DecodeBugExtTable(blocks->bugExt);
  EncodeSavedState(blocks->state);
  if (load(kStateBlock, blocks->state, kSavedStateBytes)) DecodeSavedState(blocks->state);
  load(kVersionBlock, SavedSim.SavedVersion, kSavedVersionBytes);
  CloseContainer(c);
  if (found == 0) {
    // Nothing of a simulation in it: continuing would start an empty world.
    report->lines.push_back(Quoted(name) + " holds no saved simulation.");
    return LoadStatus::kUnreadable;
  }
  RepairLoadedSimulation(report);
  RebuildCellIndex();
  return LoadStatus::kLoaded;
}

LoadStatus NotAContainer(const std::string& name, LoadReport* report) {
  report->lines.push_back(Quoted(name) + " cannot be read as a saved simulation.");
  return LoadStatus::kUnreadable;
}

}  // namespace

LoadStatus LoadSimulationFrom(const std::string& path, LoadReport* report) {
  Container c;
  OpenContainer(c, path);
  if (ContainerStatus != kContainerOk) return NotAContainer(path, report);
  return LoadOpenContainer(c, path, report);
}

LoadStatus LoadSimulationFromBytes(const uint8_t* data, size_t size, LoadReport* report) {
  const std::string name = "data in memory";
  if (data == nullptr || size == 0) return NotAContainer(name, report);
  // Read-only stream over the caller's bytes; nothing writes through it.
  FILE* stream = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (stream == nullptr) return NotAContainer(name, report);
  Container c;
  OpenContainerStream(c, stream, name);
  if (ContainerStatus != kContainerOk) return NotAContainer(name, report);
  return LoadOpenContainer(c, name, report);
}

LoadStatus LoadSimulation() {
  LoadReport report;
  const LoadStatus status = LoadSimulationFrom(kSavedSimulationFile, &report);
  for (const std::string& line : report.lines) Plat().ConsoleWrite(line + "\n");
  return status;
}
