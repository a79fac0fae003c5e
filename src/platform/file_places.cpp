/*
 * Finds where a write really lands and manages the temporary files that are renamed into place
 * there. CreateTempBeside works in the target's own folder, because a rename cannot cross file
 * systems, and puts the process number in the name. RemoveLeftoverTemps reads that number back to
 * tell stale files from those still in use.
 */
#include "platform/file_places.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

namespace {

constexpr int kMaxLinkHops = 40;       // as the kernel's own limit
constexpr int kMaxTempAttempts = 100;  // names taken by leftovers or links

// True when the name is <base>.tmp-<pid>-<n>; *pid gets the process number.
bool IsTempName(const std::string& name, const std::string& base, long* pid) {
  const std::string prefix = base + ".tmp-";
  // For the base "a.txt", "a.txt.tmp-412-0" gives 412. A missing counter, trailing text or a
  // process number out of range is refused, so that such a file is not taken for a leftover.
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    // A name that does not exist ends the walk too: a new file would be created there.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n <= 0) return current;
    const std::string link(target, static_cast<size_t>(n));
    // A relative link counts from its own folder: /a/b pointing to c becomes /a/c. A link named
    // without a folder lies in the current one, so its text serves unchanged.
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
  // close may change errno, which has to tell the caller why fsync failed.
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
    // Only a taken name is worth another number; other errors, such as a missing folder, end the
    // search at once.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void RemoveLeftoverTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string base = BaseNameOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    long pid = 0;
    if (!IsTempName(entry->d_name, base, &pid) || pid == ::getpid()) continue;
    // A process that still runs may be writing it.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string name = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(name.c_str());
  }
  ::closedir(dir);
}
