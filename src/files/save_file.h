// The saved simulation as a file on disk: where it really lies (a symbolic
// link is followed to its target), whether it may be continued and replaced,
// the temporary file a save writes first, the lock that keeps a second
// Larvium away from the same save, and moving a damaged save aside.
#pragma once

#include <string>

#include "platform/file_places.h"  // FolderOf, SyncFolder, the temporary files

// What stands at the save's name, after following links.
enum class SaveFileKind {
  kAbsent,      // nothing (a dangling link counts: a save makes its target)
  kWritable,    // a regular file this process may replace
  kProtected,   // a regular file this process may not write
  kNotRegular,  // a folder, a FIFO, a device, a loop of links: never a save
};

// The decision alone, from what the file system said about the file.
SaveFileKind ClassifySaveFile(bool exists, bool regular, bool writable);
// Looks at the file: lstat, stat and access(W_OK) of the resolved path.
SaveFileKind InspectSaveFile(const std::string& path);

// The path a save at `path` writes to: symbolic links followed (a relative
// link from the link's own folder) to the last name, which need not exist.
std::string ResolveSavePath(const std::string& path);
// The save's temporary files (CreateTempBeside, RemoveLeftoverTemps) are
// platform/file_places.h's; the save clears leftovers only while it holds
// the save's lock.

enum class LockResult { kLocked, kHeldElsewhere, kFailed };
// Takes an exclusive lock on the folder the save lies in (flock on the
// folder itself, so no lock file is left behind and the lock ends with the
// process, however it ends).  *fd is the descriptor to keep open while the
// lock is needed; on kFailed, errno says why.
LockResult LockSaveFolder(const std::string& path, int* fd);
void UnlockSaveFolder(int* fd);

// Renames the save's file (the link's target, so a link keeps pointing at
// where the next save goes) to <file>.damaged, or .damaged-2, -3, ... when
// that exists: an earlier one is never replaced.  False with *code set.
bool MoveSaveAside(const std::string& path, std::string* movedTo, int* code);
