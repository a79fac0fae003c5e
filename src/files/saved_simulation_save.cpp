// Saving the whole simulation: a temporary file of this process's own beside
// the save (beside a link's target), every write, the sync and the close
// checked, then renamed over the old file and the folder synced.  A save
// never replaces a file it may not write or one that is not a regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/container.h"
#include "files/save_file.h"
#include "files/saved_simulation.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

struct SavedBlocks {
  uint8_t bugs[kBugTableBytes];
  uint8_t bugExt[kBugTableBytes];
  uint8_t state[kSavedStateBytes];
  uint8_t run[kRunBlockBytes];
};

std::string Cause(int code) {
  return " (" + std::string(std::strerror(code != 0 ? code : EIO)) + ")";
}

void SetVersionText() {
  std::memset(SavedSim.SavedVersion, 0, kSavedVersionBytes);
  const size_t length = std::strlen(kSavedVersionText);
  SavedSim.SavedVersion[0] = static_cast<uint8_t>(length);
  std::memcpy(SavedSim.SavedVersion + 1, kSavedVersionText, length);
}

void ClearReservedBytes(World& world) {
  for (int n = 0; n < kBugSlots; ++n) {
    std::memset(world.Bugs[n].reserved, 0, sizeof world.Bugs[n].reserved);
    std::memset(world.BugExt[n].reserved, 0, sizeof world.BugExt[n].reserved);
  }
}

// Writes the seven blocks into the container; false at the first failure.
bool WriteBlocks(World& world, Container& c, const SavedBlocks& b) {
  const struct {
    const void* data;
    size_t size;
  } blocks[7] = {{world.AltMap, kCellCount},
                 {world.FoodMap, kCellCount},
                 {world.BugMap, kCellCount},
                 {b.bugs, kBugTableBytes},
                 {b.bugExt, kBugTableBytes},
                 {b.state, kSavedStateBytes},
                 {SavedSim.SavedVersion, kSavedVersionBytes}};
  for (int i = 0; i < 7; ++i) {
    SaveBlock(c, kSavedBlockNames[i], blocks[i].data, static_cast<uint16_t>(blocks[i].size));
    if (ContainerStatus != kContainerOk || c.writeFailed) return false;
  }
  // After the saved layout's seven, which keep their places.
  SaveBlock(c, kRunBlockName, b.run, static_cast<uint16_t>(kRunBlockBytes));
  return ContainerStatus == kContainerOk && !c.writeFailed;
}

// The step of writing the temporary file that failed, and its errno.
struct WriteFailure {
  int code = 0;  // 0: the file is written, synced and closed
  const char* what = "";
};

// The container written into a new temporary file with the mode of the file
// it will replace.  The file is closed either way.
WriteFailure WriteTemporaryFile(World& world, int fd, const std::string& temp,
                                const SavedBlocks& blocks, mode_t keepMode, bool haveMode) {
  auto failed = [](const char* what, int code) {
    return WriteFailure{code != 0 ? code : EIO, what};
  };
  if (haveMode && ::fchmod(fd, keepMode) != 0) {
    const int code = errno;
    ::close(fd);
    return failed("cannot give the previous file's permissions to ", code);
  }
  FILE* stream = ::fdopen(fd, "w+b");
  if (stream == nullptr) {
    const int code = errno;
    ::close(fd);
    return failed("cannot write ", code);
  }
  Container c;
  CreateContainerStream(c, stream, temp, kSavedDirectoryEntries);
  WriteFailure result;
  if (!WriteBlocks(world, c, blocks)) result = failed("cannot write ", c.failureCode);
  errno = 0;
  if (result.code == 0 && std::fflush(c.handle) != 0) result = failed("cannot write ", errno);
  errno = 0;
  if (result.code == 0 && ::fsync(::fileno(c.handle)) != 0) result = failed("cannot sync ", errno);
  if (!CloseContainer(c) && result.code == 0) result = failed("cannot close ", c.failureCode);
  return result;
}

}  // namespace

bool SaveSimulation(World& world, const SavedView& view, std::string* error) {
  return SaveSimulationAs(world, view, kSavedSimulationFile, error);
}

bool SaveSimulationAs(World& world, const SavedView& view, const std::string& path,
                      std::string* error) {
  const std::string target = ResolveSavePath(path);
  const std::string failed = Quoted(path) + " could not be saved: ";
  auto say = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };

  // Only a regular file this process may write is ever replaced; a rename
  // would need no permission on the file itself.
  switch (InspectSaveFile(target)) {
    case SaveFileKind::kProtected:
      return say(failed + "the file is write-protected; it was left as it was.");
    case SaveFileKind::kNotRegular:
      return say(failed + "it is not a regular file; it was left as it was.");
    case SaveFileKind::kAbsent:
    case SaveFileKind::kWritable:
      break;
  }
  struct stat previous {};
  const bool hadPrevious = ::stat(target.c_str(), &previous) == 0;
  const std::string kept = hadPrevious ? "; the previous save was left as it was." : ".";

  SetVersionText();
  ClearReservedBytes(world);
  auto blocks = std::make_unique<SavedBlocks>();
  EncodeBugTable(world, blocks->bugs);
  EncodeBugExtTable(world, blocks->bugExt);
  EncodeSavedState(world, view, blocks->state);
  EncodeRunBlock(world, blocks->run);

  std::string temp;
  const int fd = CreateTempBeside(target, &temp);
  if (fd < 0) {
    const int code = errno;
    return say(failed + "cannot create a temporary file in " + Quoted(FolderOf(target)) +
               Cause(code) + kept);
  }
  const WriteFailure written =
      WriteTemporaryFile(world, fd, temp, *blocks, previous.st_mode & 07777, hadPrevious);
  if (written.code != 0) {
    ::unlink(temp.c_str());
    return say(failed + written.what + Quoted(temp) + Cause(written.code) + kept);
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int renameCode = errno;
    ::unlink(temp.c_str());
    return say(failed + "cannot rename " + Quoted(temp) + " over it" + Cause(renameCode) + kept);
  }
  if (!SyncFolder(FolderOf(target))) {
    const int syncCode = errno;
    return say(Quoted(path) + " was written, but its folder could not be synced" + Cause(syncCode) +
               ", so the save may not survive a power cut.");
  }
  return true;
}
