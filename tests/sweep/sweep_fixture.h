// A temporary folder for one sweep test, removed after it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_contents.h"

// Owns one uniquely named folder and deletes it with its contents on destruction. The path is
// empty when the folder could not be made.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "larvium-sweep-test.XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The whole of a text file ("" when it cannot be read).
inline std::string ReadText(const std::string& path) {
  return ReadFileText(path);
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
