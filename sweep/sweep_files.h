// The file system work of the sweep verbs: whole files, folders, and where the
// larvium program is.
#pragma once

#include <string>

// The sweep's files are written as every output of larvium is
// (WriteOutputFile).
#include "platform/output_file.h"

// False when path is missing or not a regular file (a FIFO or a folder).
bool ReadWholeFile(const std::string& path, std::string* text);
bool MakeFolders(const std::string& path, std::string* error);  // like mkdir -p
bool IsFile(const std::string& path);
// The absolute form of a path (the folder need not exist yet), without "." or
// ".." parts.
std::string AbsolutePath(const std::string& path);

// The larvium program each run starts: beside this program (a build folder),
// in the installed program folder (games/ when this one is in bin/), else
// the first on PATH.  Empty if none.
std::string LocateLarvium();

// Every core of this machine.
int CoreCount();
