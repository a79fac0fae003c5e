// The contact sheet: one PNG that shows every font, both palettes, the title
// picture, every image record at 3x and the bug sprites in many tints, for
// reviewing the art after a build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_set.h"

struct SheetImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

SheetImage ComposeContactSheet(const DataSet& data);

// The tint a bug of colour code c (0..63) is drawn with, and a sprite pixel
// after tinting: bug colours (64..255) shift, everything else stays.
uint8_t BugTint(int colourCode);
uint8_t TintedPixel(uint8_t pixel, uint8_t tint);
