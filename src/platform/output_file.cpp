/*
 * Writes output either to a temporary file that replaces the target on success, or straight into
 * the target. InspectOutput classifies the destination, RefusalOf words the reason when it cannot
 * be used, and OutputStream goes from Open through Write to Commit. New and regular files take the
 * temporary; devices, FIFOs and files continued by OpenToGoOn are written in place. The first
 * write failure is remembered, and Commit reports it.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/file_places.h"

namespace {

std::string Reason(int code) {
  // A failure can leave errno at 0; EIO keeps the message from naming success as the reason.
  return std::strerror(code != 0 ? code : EIO);
}

// The one-line reason an output cannot be written where it would go, or
// empty when it can.
std::string RefusalOf(const std::string& path, const OutputPlace& place) {
  switch (place.kind) {
    case OutputKind::kProtected:
      return "cannot write " + path + ": it is write-protected";
    case OutputKind::kRefused: {
      struct stat info {};
      // A folder gets the system's own wording; a socket or a link that could not be resolved gets
      // the general message below.
      if (::stat(place.target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return "cannot create " + path + ": " + Reason(EISDIR);
      }
      return "cannot write " + path + ": it is neither a regular file, a device nor a FIFO";
    }
    case OutputKind::kNew:
    case OutputKind::kRegular:
    case OutputKind::kDirect:
      break;
  }
  return {};
}

// Which file a path names, for comparing two: the file itself when it
// exists, else its folder's real path and its own name.
struct FileKey {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
};

FileKey KeyOf(const std::string& path) {
  FileKey key;
  const std::string target = ResolveLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    // Device and inode also match two hard links, or two spellings of one path.
    key.exists = true;
    key.device = info.st_dev;
    key.inode = info.st_ino;
    return key;
  }
  char folder[PATH_MAX];
  // realpath needs an existing name, so only the folder is resolved; when that fails too, the
  // link-free name has to do.
  if (::realpath(FolderOf(target).c_str(), folder) != nullptr) {
    key.name = std::string(folder) + "/" + BaseNameOf(target);
  } else {
    key.name = target;
  }
  return key;
}

}  // namespace

OutputPlace InspectOutput(const std::string& path) {
  OutputPlace place;
  struct stat reached {};
  if (::stat(path.c_str(), &reached) == 0 &&
      (S_ISCHR(reached.st_mode) || S_ISBLK(reached.st_mode) || S_ISFIFO(reached.st_mode))) {
    // Opened as it is named: a link such as /dev/stdout may lead to a pipe
    // that has no name to follow.
    place.target = path;
    place.exists = true;
    place.device = reached.st_dev;
    place.inode = reached.st_ino;
    place.mode = reached.st_mode & 07777;
    place.characterDevice = S_ISCHR(reached.st_mode);
    const bool writable = ::access(path.c_str(), W_OK) == 0;
    place.kind = writable ? OutputKind::kDirect : OutputKind::kProtected;
    return place;
  }
  place.target = ResolveLinks(path);
  struct stat own {};
  if (::lstat(place.target.c_str(), &own) != 0) return place;  // kNew
  place.exists = true;
  place.device = own.st_dev;
  place.inode = own.st_ino;
  place.mode = own.st_mode & 07777;
  // A rename asks for write permission on the folder, not on the file, so without this test a
  // write-protected file would be replaced.
  const bool writable = ::access(place.target.c_str(), W_OK) == 0;
  if (S_ISREG(own.st_mode)) {
    place.kind = writable ? OutputKind::kRegular : OutputKind::kProtected;
  } else if (S_ISCHR(own.st_mode) || S_ISBLK(own.st_mode) || S_ISFIFO(own.st_mode)) {
    place.kind = writable ? OutputKind::kDirect : OutputKind::kProtected;
  } else {
    // A folder, a socket, or a name that is still a link: a loop or too
    // long a chain.
    place.kind = OutputKind::kRefused;
  }
  return place;
}

// Tries the path by creating a temporary beside the target and removing it again, which also finds
// a missing or unwritable folder. The target itself is not changed.
bool CheckOutputPath(const std::string& path, std::string* error) {
  const OutputPlace place = InspectOutput(path);
  *error = RefusalOf(path, place);
  if (!error->empty()) return false;
  if (place.kind == OutputKind::kDirect) return true;  // opening a FIFO would wait for a reader
  RemoveLeftoverTemps(place.target);
  std::string temp;
  const int fd = CreateTempBeside(place.target, &temp);
  if (fd < 0) {
    *error = "cannot create " + path + ": " + Reason(errno);
    return false;
  }
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

bool SameOutputFile(const std::string& a, const std::string& b) {
  const FileKey ka = KeyOf(a), kb = KeyOf(b);
  if (ka.exists != kb.exists) return false;
  if (ka.exists) return ka.device == kb.device && ka.inode == kb.inode;
  return ka.name == kb.name;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
  OutputStream stream;
  if (!stream.Open(path, error)) return false;
  // A failed write needs no test here, because Commit returns it.
  stream.Write(bytes);
  return stream.Commit(error);
}

bool OutputStream::Open(const std::string& path, std::string* error) {
  // A stream that is still open is given up first, its temporary included.
  Abandon();
  const OutputPlace place = InspectOutput(path);
  *error = RefusalOf(path, place);
  if (!error->empty()) return false;
  path_ = path;
  target_ = place.target;
  direct_ = place.kind == OutputKind::kDirect;
  int fd = -1;
  if (direct_) {
    writing_ = target_;
    // The device or FIFO exists already, so nothing is created. Opening a FIFO waits here until it
    // has a reader.
    fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } else {
    RemoveLeftoverTemps(target_);
    fd = CreateTempBeside(target_, &writing_);
    // The rename puts the temporary itself in the target's place, so it must carry the old
    // permission bits: a 0600 file would otherwise come back with the default mode.
    if (fd >= 0 && place.kind == OutputKind::kRegular && ::fchmod(fd, place.mode) != 0) {
      const int code = errno;
      ::close(fd);
      ::unlink(writing_.c_str());
      errno = code;
      fd = -1;
    }
  }
  if (fd < 0) {
    *error = "cannot create " + path + ": " + Reason(errno);
    writing_.clear();
    return false;
  }
  file_ = ::fdopen(fd, "w");
  // Until fdopen succeeds the descriptor is still owned here and must be closed by hand;
  // afterwards fclose does it.
  if (file_ == nullptr) {
    *error = "cannot create " + path + ": " + Reason(errno);
    ::close(fd);
    if (!direct_) ::unlink(writing_.c_str());
    writing_.clear();
    return false;
  }
  // A large buffer: with a line every tick the file is written to the system
  // in big pieces.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  failed_ = false;
  failure_ = 0;
  return true;
}

// Goes on with an existing file: keep sees the text read and answers how many leading bytes stay.
// With 1000 bytes and an answer of 900, the last 100 are cut off and writing starts at offset 900.
// A missing file is created, and keep gets an empty text.
bool OutputStream::OpenToGoOn(const std::string& path,
                              const std::function<size_t(const std::string& text)>& keep,
                              std::string* error) {
  Abandon();
  const OutputPlace place = InspectOutput(path);
  *error = RefusalOf(path, place);
  if (!error->empty()) return false;
  if (place.kind == OutputKind::kDirect) return Open(path, error);
  path_ = path;
  target_ = writing_ = place.target;
  // This also keeps Abandon and a failed Commit from deleting the file.
  direct_ = true;  // committed where it stands, without a rename
  const int fd = ::open(target_.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  std::string text;
  if (fd >= 0) {
    char buffer[1 << 16];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  }
  // Without the limit, an answer beyond the text would make ftruncate pad the file with zero
  // bytes.
  const size_t kept = fd >= 0 ? std::min(keep(text), text.size()) : 0;
  // Reading left the offset at the old end, so without the seek new text would follow a gap after
  // the cut.
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(kept)) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
    *error = "cannot write " + path + ": " + Reason(errno);
    if (fd >= 0) ::close(fd);
    writing_.clear();
    return false;
  }
  file_ = ::fdopen(fd, "w");
  if (file_ == nullptr) {
    *error = "cannot write " + path + ": " + Reason(errno);
    ::close(fd);
    writing_.clear();
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  failed_ = false;
  failure_ = 0;
  return true;
}

void OutputStream::Write(std::string_view text) {
  // After a failure later text is dropped, so failure_ keeps the first cause.
  if (file_ == nullptr || failed_ || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failed_ = true;
    failure_ = errno;
  }
}

void OutputStream::Flush() {
  if (file_ == nullptr || failed_) return;
  if (std::fflush(file_) != 0) {
    failed_ = true;
    failure_ = errno;
  }
}

bool OutputStream::Commit(std::string* error) {
  if (file_ == nullptr) {
    *error = "cannot write " + path_ + ": it was never opened";
    return false;
  }
  Flush();
  // The order matters: the flush hands the buffer to the system, fsync puts it on the disk, and
  // only then may the rename show it. Renamed earlier, the file could be incomplete after a crash.
  if (!failed_ && !direct_ && ::fsync(::fileno(file_)) != 0) {
    failed_ = true;
    failure_ = errno;
  }
  FILE* file = file_;
  // fclose ends the stream even when it fails, so the pointer is cleared and Abandon cannot close
  // it twice.
  file_ = nullptr;
  if (std::fclose(file) != 0 && !failed_) {
    failed_ = true;
    failure_ = errno;
  }
  if (!failed_ && !direct_) {
    // The file may have changed while the run went on; the policy holds for
    // what stands there now.
    const OutputPlace now = InspectOutput(path_);
    const std::string refusal = RefusalOf(path_, now);
    // A link that now leads elsewhere gives another target and stops the commit. A file that has
    // vanished counts as new, and the rename creates it again.
    if (!refusal.empty() || now.kind == OutputKind::kDirect || now.target != target_) {
      *error = refusal.empty() ? path_ + " changed while it was being written" : refusal;
      ::unlink(writing_.c_str());
      writing_.clear();
      return false;
    }
    if (std::rename(writing_.c_str(), target_.c_str()) != 0) {
      failed_ = true;
      failure_ = errno;
    } else {
      // A failed sync is no error here, since the new file already stands under its name.
      SyncFolder(FolderOf(target_));
    }
  }
  if (failed_) {
    *error = "cannot write " + path_ + ": " + Reason(failure_);
    if (!direct_) ::unlink(writing_.c_str());
  }
  writing_.clear();
  return !failed_;
}

void OutputStream::Abandon() {
  if (file_ == nullptr) return;
  // fclose still writes out what is buffered, so a direct output keeps the text so far, while a
  // temporary is removed and its target stays as it was.
  std::fclose(file_);
  file_ = nullptr;
  if (!direct_) ::unlink(writing_.c_str());
  writing_.clear();
}
