/*
 * Builds the new contents under a per-process name and swaps them in by rename, so a failure in
 * any step before that leaves an earlier file at the path as it was.
 */
#include "experiment/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  // The process's own name for the temporary file, so two runs writing into
  // the same folder never share one.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  // O_EXCL makes an existing file of this name an error instead of overwriting it, and this early
  // return leaves that file in place.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The first failure's errno is kept here because close and unlink below may change it.
  int saved = errno;
  if (ok && ::fsync(fd) != 0) ok = false, saved = errno;
  if (::close(fd) != 0 && ok) ok = false, saved = errno;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false, saved = errno;
  if (!ok) {
    ::unlink(temporary.c_str());
    *error = "cannot write " + path + ": " + std::strerror(saved);
  }
  return ok;
}
