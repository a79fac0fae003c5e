// Reading a whole file as text, for what the program reads back whole (its
// own records, the data files' sources).
#pragma once

#include <string>

// The file's bytes in `text`; false, leaving `text` as it was, when it cannot
// be opened.
bool ReadTextFile(const std::string& path, std::string* text);
