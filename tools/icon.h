// The desktop icon: one of Larvium's own bug sprites, tinted as a hatched bug
// is and scaled up nearest-neighbour, so the icon shows the pixels the
// program draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_set.h"

// The sizes of the hicolor icon theme that the install provides (the same
// list as LARVIUM_ICON_SIZES in tools/CMakeLists.txt).
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct IconImage {
  int size = 0;
  std::vector<uint8_t> rgba;  // size * size * 4, rows top to bottom
};

// The sprite at the largest whole multiple that fits size x size, centred;
// its pixel value 0 (the sprite's transparent colour) is fully transparent.
IconImage ComposeIcon(const DataSet& data, int size);

// Writes an icon as an RGBA PNG.  Returns false with a message on failure.
bool WriteIconPng(const std::string& path, const IconImage& icon, std::string* error);
