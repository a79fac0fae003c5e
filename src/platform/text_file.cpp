/*
 * Reads a file's bytes unchanged; an empty file gives empty text and true.
 */
#include "platform/text_file.h"

#include <fstream>
#include <sstream>

bool ReadTextFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}
