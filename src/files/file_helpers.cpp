// File helpers: every file the program touches goes through these few calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "files/container.h"
#include "platform/platform.h"

bool FileExists(const std::string& name) {
  // Opening for reading and writing is the test, so a write-protected file or
  // a directory counts as absent.  The whole name is used: paths here are
  // longer than the old 79-character limit, and cutting one would test a
  // different file.
  FILE* f = std::fopen(name.c_str(), "r+b");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

bool CanCreateFile(const std::string& name) {
  if (FileExists(name)) return true;
  // Exclusive create: the probe file is deleted again, so it must be one that
  // this call made and never an existing (write-protected) file.
  FILE* f = std::fopen(name.c_str(), "wbx");
  if (f == nullptr) return false;
  bool closed = std::fclose(f) == 0;
  bool removed = std::remove(name.c_str()) == 0;
  return closed && removed;
}

FILE* OpenForRead(const std::string& name) {
  return std::fopen(name.c_str(), "rb");
}

FILE* OpenRegularForRead(const std::string& name) {
  // Opened without waiting, so that a FIFO is refused rather than waited on,
  // and tested on the open file itself, so that what is read is what was
  // tested.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) ::close(fd);
  return f;
}

// Read access too, so that a container being written can read its directory.
FILE* OpenForWrite(const std::string& name) {
  return std::fopen(name.c_str(), "w+b");
}

size_t ReadBlock(FILE* handle, void* destination, size_t count) {
  if (handle == nullptr || count == 0) return 0;
  errno = 0;
  size_t got = std::fread(destination, 1, count, handle);
  if (got < count && std::ferror(handle)) {
    int code = errno != 0 ? errno : EIO;
    std::string line = " ****** " + std::to_string(code) + " ****** \n";
    // Tools that use the container run without a platform.
    if (PlatformInstalled()) {
      Plat().ConsoleWrite(line);
    } else {
      std::fputs(line.c_str(), stdout);
    }
    std::clearerr(handle);
  }
  return got;
}

bool WriteBlock(FILE* handle, const void* source, size_t count) {
  if (handle == nullptr) return false;
  if (count == 0) return true;
  return std::fwrite(source, 1, count, handle) == count;
}

long SeekTo(FILE* handle, SeekOrigin origin, uint32_t offset) {
  if (handle == nullptr) return -1;
  int whence = origin == SeekOrigin::kStart ? SEEK_SET : SEEK_END;
  // The offset is unsigned and counts forwards from either origin.
  if (std::fseek(handle, static_cast<long>(offset), whence) != 0) return -1;
  return std::ftell(handle);
}

void CloseFile(FILE* handle) {
  if (handle != nullptr) std::fclose(handle);
}
