// The save as a file on disk.  Everything here works on the resolved path, so
// that a symbolic link named Larvium.SIM is saved through, locked and moved
// aside at its target.
#include "files/save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kMaxAsideNames = 1000;

}  // namespace

SaveFileKind ClassifySaveFile(bool exists, bool regular, bool writable) {
  if (!exists) return SaveFileKind::kAbsent;
  if (!regular) return SaveFileKind::kNotRegular;
  return writable ? SaveFileKind::kWritable : SaveFileKind::kProtected;
}

SaveFileKind InspectSaveFile(const std::string& path) {
  const std::string target = ResolveSavePath(path);
  struct stat own {};
  const bool exists = ::lstat(target.c_str(), &own) == 0;
  struct stat info {};
  // A name that is still a link here is a loop or too long a chain.
  const bool regular = exists && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  const bool writable = regular && ::access(target.c_str(), W_OK) == 0;
  return ClassifySaveFile(exists, regular, writable);
}

std::string ResolveSavePath(const std::string& path) {
  return ResolveLinks(path);
}

LockResult LockSaveFolder(const std::string& path, int* fd) {
  *fd = -1;
  const int folder =
      ::open(FolderOf(ResolveSavePath(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return LockResult::kFailed;
  if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(folder);
    errno = code;
    return code == EWOULDBLOCK ? LockResult::kHeldElsewhere : LockResult::kFailed;
  }
  *fd = folder;
  return LockResult::kLocked;
}

void UnlockSaveFolder(int* fd) {
  if (*fd >= 0) ::close(*fd);  // closing the only descriptor ends the lock
  *fd = -1;
}

bool MoveSaveAside(const std::string& path, std::string* movedTo, int* code) {
  const std::string target = ResolveSavePath(path);
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    const std::string name = target + ".damaged" + (n > 1 ? "-" + std::to_string(n) : "");
#ifdef __EMSCRIPTEN__
    // The WebAssembly file systems have neither the no-replace rename nor
    // hard links.  The save's lock keeps every other Larvium away, so a name
    // that is free now is still free at the rename.
    struct stat taken {};
    int result = ::lstat(name.c_str(), &taken) == 0 ? (errno = EEXIST, -1)
                                                    : ::rename(target.c_str(), name.c_str());
#else
    int result = ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
#endif
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the no-replace rename: a hard link fails on an
      // existing name just as well.
      result = ::link(target.c_str(), name.c_str());
      if (result == 0 && ::unlink(target.c_str()) != 0) {
        *code = errno;
        ::unlink(name.c_str());
        return false;
      }
    }
    if (result == 0) {
      *movedTo = name;
      SyncFolder(FolderOf(target));
      return true;
    }
    if (errno != EEXIST) {
      *code = errno;
      return false;
    }
  }
  *code = EEXIST;
  return false;
}
