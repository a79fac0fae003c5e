/*
 * Copies the platform's screen into indexed pictures, reshapes them and writes them as PNGs.
 * Pixels lie row by row, one byte each, at y * width + x, and the helpers return new pictures
 * without changing their sources. Album keeps shots by name and gathers failures in one flag that
 * it never clears, so a run can carry on and report at the end.
 */
#include "album.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/headless/headless_platform.h"
#include "platform/png_writer.h"

Picture ScreenOf(const HeadlessPlatform& platform) {
  Picture p;
  p.width = kScreenWidth;
  p.height = kScreenHeight;
  p.pixels.assign(platform.screen, platform.screen + kScreenWidth * kScreenHeight);
  std::memcpy(p.palette.data(), platform.colourRegisters, p.palette.size());
  return p;
}

// Division maps each output pixel back to its source: at scale 3, x of 0..2 reads column 0 and
// 3..5 reads column 1. The scale must be at least 1.
Picture Scaled(const Picture& picture, int scale) {
  Picture p = picture;
  p.width = picture.width * scale;
  p.height = picture.height * scale;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      p.pixels[static_cast<size_t>(y) * p.width + x] =
          picture.pixels[static_cast<size_t>(y / scale) * picture.width + x / scale];
    }
  }
  return p;
}

Picture Cropped(const Picture& picture, int x, int y, int width, int height) {
  Picture p = picture;
  p.width = width;
  p.height = height;
  p.pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = &picture.pixels[static_cast<size_t>(y + row) * picture.width + x];
    std::memcpy(&p.pixels[static_cast<size_t>(row) * width], from, static_cast<size_t>(width));
  }
  return p;
}

// The first picture sets the palette and height, and the others must have at least as many rows.
// Three pictures 340 wide start at 0, 340 and 680 in a result 1020 wide.
Picture SideBySide(const std::vector<Picture>& pictures) {
  Picture p;
  if (pictures.empty()) return p;
  p.palette = pictures[0].palette;
  p.height = pictures[0].height;
  for (const Picture& each : pictures) p.width += each.width;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  int left = 0;
  for (const Picture& each : pictures) {
    for (int row = 0; row < p.height; ++row) {
      std::memcpy(&p.pixels[static_cast<size_t>(row) * p.width + left],
                  &each.pixels[static_cast<size_t>(row) * each.width],
                  static_cast<size_t>(each.width));
    }
    left += each.width;
  }
  return p;
}

bool WritePicture(const Picture& picture, const std::string& path, std::string* error) {
  return WriteIndexedPng(path, picture.pixels.data(), picture.width, picture.height,
                         picture.palette.data(), error);
}

void Album::Take(const HeadlessPlatform& platform, const std::string& name) {
  Picture screen = ScreenOf(platform);
  Write(screen, folder_ + "/" + name + ".png");
  Write(Scaled(screen, 3), folder_ + "/" + name + "_x3.png");
  // The move gives up the pixels, so it comes after both writes. A name taken again replaces the
  // earlier shot.
  shots_[name] = std::move(screen);
}

const Picture& Album::Get(const std::string& name) {
  // Static, so that the returned reference outlives the call.
  static const Picture kNone;
  auto found = shots_.find(name);
  if (found != shots_.end()) return found->second;
  std::fprintf(stderr, "larvium_shots: no shot named %s\n", name.c_str());
  failed_ = true;
  return kNone;
}

void Album::Write(const Picture& picture, const std::string& path) {
  std::string error;
  // The empty picture from a failed Get is caught here, even after scaling.
  if (picture.pixels.empty() || !WritePicture(picture, path, &error)) {
    std::fprintf(stderr, "larvium_shots: %s: %s\n", path.c_str(),
                 error.empty() ? "nothing to write" : error.c_str());
    failed_ = true;
  }
}
