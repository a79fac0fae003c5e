// Where a file really lies and the temporary files written beside it: shared
// by the save and by every output, so that both follow links and name their
// temporaries the same way.
#pragma once

#include <string>

// The path a write at `path` reaches: symbolic links followed (a relative
// link from the link's own folder) to the last name, which need not exist.
std::string ResolveLinks(const std::string& path);
std::string FolderOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
// fsync of a folder, so that a rename in it is durable.  False with errno set.
bool SyncFolder(const std::string& folder);

// Creates, exclusively, a new temporary file beside `target`
// (<target>.tmp-<pid>-<n>, mode 0666 less the umask) and returns its
// descriptor, or -1 with errno set.  An existing name of any kind (a file, a
// dangling link, a leftover of an earlier process with this pid) is passed
// over, never opened or removed.
int CreateTempBeside(const std::string& target, std::string* tempPath);
// Removes the temporary files beside `target` that processes no longer
// running left behind (regular files only).
void RemoveLeftoverTemps(const std::string& target);
