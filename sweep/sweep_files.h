// The file system work of the sweep verbs: whole files, atomic replacement,
// folders, and where the larvium program is.
#pragma once

#include <string>

bool ReadWholeFile(const std::string& path, std::string* text);
// Writes a temporary file beside path, syncs it and renames it over path.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error);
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
