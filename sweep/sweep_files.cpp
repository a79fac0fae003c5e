/*
 * Gives the sweep verbs their file system helpers: reading a file whole, making folders, tidying
 * paths, finding the larvium program and counting cores. Results that could not be had come back
 * as false, an empty string or a fallback value, with a message where the caller passes an error
 * string.
 */
#include "sweep_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

bool ReadWholeFile(const std::string& path, std::string* text) {
  // Without blocking on a FIFO's open, and only a regular file is read: a
  // FIFO or device in a run's folder would never end, a folder cannot be read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The open descriptor is examined, not the path, so the file that was checked is the one that
  // gets read.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string content;
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal can interrupt a read without anything being wrong, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  // The caller's text changes only after the end of the file was reached; a failed read leaves it
  // as it was.
  if (ok) *text = std::move(content);
  return ok;
}

bool MakeFolders(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    *error = "cannot make folder " + path + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // weakly_canonical resolves what exists and tidies the rest.
  fs::path tidy = fs::weakly_canonical(absolute, ec);
  // If the path cannot be resolved, it is tidied by its text alone. Trailing slashes are then
  // dropped, but a lone "/" stays.
  std::string text = (ec ? absolute.lexically_normal() : tidy).string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string LocateLarvium() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside it in a build folder; where the install puts it otherwise.
    for (const fs::path& folder :
         {self.parent_path(), self.parent_path() / LARVIUM_PROGRAM_FROM_SWEEP}) {
      const fs::path candidate = (folder / "larvium").lexically_normal();
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    fs::path candidate = fs::path(folder) / "larvium";
    // access also accepts a folder that can be entered, so a folder named larvium on PATH has to
    // be ruled out.
    if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, ec)) {
      return AbsolutePath(candidate.string());
    }
  }
  return "";
}

int CoreCount() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  // hardware_concurrency may return 0 when it does not know, hence the minimum of 1.
  return n > 0 ? static_cast<int>(n)
               : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
