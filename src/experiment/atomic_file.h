// Writes a whole file so that it either appears complete or not at all: a
// temporary file beside it, synced, then renamed over the name.
#pragma once

#include <string>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);
