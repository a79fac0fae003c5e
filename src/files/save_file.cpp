// The save as a file on disk.  Everything here works on the resolved path, so
// that a symbolic link named Larvium.SIM is saved through, locked and moved
// aside at its target.
#include "files/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxLinkHops = 40;       // as the kernel's own limit
constexpr int kMaxTempAttempts = 100;  // names taken by leftovers or links
constexpr int kMaxAsideNames = 1000;

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the name is <base>.tmp-<pid>-<n> with a process number that is
// not ours; *pid gets it.
bool IsTempName(const std::string& name, const std::string& base, long* pid) {
  const std::string prefix = base + ".tmp-";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const char* digits = name.c_str() + prefix.size();
  char* end = nullptr;
  errno = 0;
  *pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || errno != 0 || *pid <= 0) return false;
  const char* counter = end + 1;
  std::strtol(counter, &end, 10);
  return end != counter && *end == '\0';
}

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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ResolveSavePath(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n <= 0) return current;
    const std::string link(target, static_cast<size_t>(n));
    if (link[0] == '/' || current.find('/') == std::string::npos) {
      current = link;
    } else {
      current = FolderOf(current) + "/" + link;
    }
  }
  return current;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int code = errno;
  // Closing a folder opened only for reading can lose nothing.
  ::close(fd);
  errno = code;
  return synced;
}

int CreateTempBeside(const std::string& target, std::string* tempPath) {
  const std::string stem = target + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int n = 0; n < kMaxTempAttempts; ++n) {
    const std::string name = stem + std::to_string(n);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tempPath = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void RemoveLeftoverTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string base = BaseName(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    long pid = 0;
    if (!IsTempName(entry->d_name, base, &pid) || pid == ::getpid()) continue;
    // A process that still runs may be writing it, whatever the lock says.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string name = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(name.c_str());
  }
  ::closedir(dir);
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
