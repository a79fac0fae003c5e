// A fresh, empty folder under /tmp for one test; the caller removes it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// Makes /tmp/<prefix>XXXXXX; an empty path when it cannot be made.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}
