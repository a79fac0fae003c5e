// The one way every output file is written (the statistics and gene files,
// the summary, the plot, the screenshot and the sweep tool's files), with one
// policy for what already stands at the path:
//   - nothing, or a regular file: replaced atomically, through a temporary
//     file of this process's own beside it (<file>.tmp-<pid>-<n>, created
//     exclusively), synced and renamed over it; a replaced file keeps its
//     permission bits;
//   - a symbolic link: written through to its target, and the link stays;
//   - a device or a FIFO: written directly, without a rename (so /dev/null
//     stays /dev/null);
//   - a write-protected file, a folder or a socket: refused.
// Leftover temporaries of processes that no longer run are removed before a
// new one is made beside the same file.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

enum class OutputKind {
  kNew,        // nothing there (a dangling link counts: its target is made)
  kRegular,    // a regular file this process may write
  kDirect,     // a device or FIFO this process may write
  kProtected,  // a file this process may not write
  kRefused,    // a folder, a socket, a loop of links
};

struct OutputPlace {
  OutputKind kind = OutputKind::kNew;
  std::string target;  // the path after following links
  mode_t mode = 0;     // a regular file's permission bits, kept when it is replaced
  bool exists = false;
  bool characterDevice = false;  // such as /dev/null or a terminal
  dev_t device = 0;              // with inode: which file it is, for the clash check
  ino_t inode = 0;
};

// Looks at what stands at the path; changes nothing.
OutputPlace InspectOutput(const std::string& path);

// Whether an output could be written at the path when the run ends, found out
// now without changing anything there: the kind is one that is written, and
// for a regular or new file a temporary can be made beside it.  False with a
// one-line reason ("cannot write PATH: it is write-protected").
bool CheckOutputPath(const std::string& path, std::string* error);

// True when the two paths reach the same file: the same file when it exists
// (so hard links count too), else the same name in the same folder after
// links and "." and ".." are followed.
bool SameOutputFile(const std::string& a, const std::string& b);

// Writes the whole file by the policy above: complete or, for a replaced
// file, not at all.  False with a one-line reason.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error);

// An output written as the run goes (the CSV files): by the same policy, its
// lines go into the temporary file, which replaces the file at Commit.  A
// stream dropped without Commit (a refused run) leaves the file as it was
// and removes its temporary.
class OutputStream {
 public:
  OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  ~OutputStream() { Abandon(); }

  bool Open(const std::string& path, std::string* error);
  // An output that goes on where the file at the path stands (the CSV files
  // of a run that resumes another): the same policy for what may be written,
  // but the lines go straight into the file after the part of it that keep
  // says to keep (given the file's text; the rest goes), so that a run ended
  // any way, even killed, leaves the file as far as it got.  A device or FIFO
  // is written as Open writes it.
  bool OpenToGoOn(const std::string& path,
                  const std::function<size_t(const std::string& text)>& keep, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  // Buffered; a failure is remembered and reported by Commit.
  void Write(std::string_view text);
  void Flush();
  // The file complete at its path.  False with a one-line reason.
  bool Commit(std::string* error);
  // Drops what was written: the temporary is removed, the path left alone.
  void Abandon();
  // Where the lines are being written now (the temporary, or the device).
  const std::string& writingTo() const { return writing_; }

 private:
  FILE* file_ = nullptr;
  bool failed_ = false;
  int failure_ = 0;
  std::string path_, target_, writing_;
  bool direct_ = false;
};
