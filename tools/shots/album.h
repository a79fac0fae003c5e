// Pictures of the 320x200 screen for people to look at, and the pieces the
// README's pictures are put together from.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HeadlessPlatform;

// An indexed picture with its palette (6-bit components, as the colour
// registers hold them).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};
};

// The screen as the platform shows it.
Picture ScreenOf(const HeadlessPlatform& platform);
// Each pixel as a square of scale x scale.
Picture Scaled(const Picture& picture, int scale);
// The part at (x, y) of the given size, which must lie inside.
Picture Cropped(const Picture& picture, int x, int y, int width, int height);
// Pictures of one height and palette, left to right.
Picture SideBySide(const std::vector<Picture>& pictures);
bool WritePicture(const Picture& picture, const std::string& path, std::string* error);

// Every shot of a run: each is written to FOLDER/NAME.png and, three times
// larger and easier to look at, FOLDER/NAME_x3.png, and kept by its name for
// the README's pictures.  A failed write is reported on standard error and
// remembered.
class Album {
 public:
  explicit Album(std::string folder) : folder_(std::move(folder)) {}
  void Take(const HeadlessPlatform& platform, const std::string& name);
  // A shot taken earlier; a failure, and an empty picture, when there is none.
  const Picture& Get(const std::string& name);
  void Write(const Picture& picture, const std::string& path);
  bool failed() const { return failed_; }

 private:
  std::string folder_;
  std::map<std::string, Picture> shots_;
  bool failed_ = false;
};
