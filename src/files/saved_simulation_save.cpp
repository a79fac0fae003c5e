// Saving the whole simulation: a temporary file of this process's own beside
// the save (beside a link's target), every write, the sync and the close
// checked, then renamed over the old file and the folder synced.  A save
// never replaces a file it may not write or one that is not a regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/container.h"
#include "files/save_file.h"
#include "files/saved_simulation.h"
#include "files/saved_simulation_layout.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

std::string Cause(int code) {
  return " (" + std::string(std::strerror(code != 0 ? code : EIO)) + ")";
}

// Writes the blocks into the container; false at the first failure.
bool WriteBlocks(Container& c, const SavedImages& images) {
  const std::span<const SavedBlock> blocks = SavedBlocks();
  for (size_t k = 0; k < blocks.size(); ++k) {
    SaveBlock(c, blocks[k].name, images.Block(k), static_cast<uint16_t>(blocks[k].bytes));
    if (ContainerStatus != kContainerOk || c.writeFailed) return false;
  }
  return true;
}

// The step of writing the temporary file that failed, and its errno.
struct WriteFailure {
  int code = 0;  // 0: the file is written, synced and closed
  const char* what = "";
};

// The container written into a new temporary file with the mode of the file
// it will replace.  The file is closed either way.
WriteFailure WriteTemporaryFile(int fd, const std::string& temp, const SavedImages& blocks,
                                mode_t keepMode, bool haveMode) {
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
  if (!WriteBlocks(c, blocks)) result = failed("cannot write ", c.failureCode);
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

  ClearReservedBugBytes(world);
  SavedImages images;
  const std::span<const SavedBlock> blocks = SavedBlocks();
  // Encoding only reads the view.
  SavedSubject subject{world, const_cast<SavedView&>(view)};
  for (size_t k = 0; k < blocks.size(); ++k) blocks[k].encode(subject, images.Block(k));

  std::string temp;
  const int fd = CreateTempBeside(target, &temp);
  if (fd < 0) {
    const int code = errno;
    return say(failed + "cannot create a temporary file in " + Quoted(FolderOf(target)) +
               Cause(code) + kept);
  }
  const WriteFailure written =
      WriteTemporaryFile(fd, temp, images, previous.st_mode & 07777, hadPrevious);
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
