// Larvium's own pictures, palettes and sprites, made from the source art in
// assets/ and small deterministic generators.  The data-file builder calls
// these and writes the results into Larvium.IDF and Larvium.IMG.
//
// When a source-art file is missing or malformed the functions that read
// assetsDir throw ArtError (art/pixel_grid.h), a std::runtime_error whose
// one-line message names the file and line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ArtImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height palette indices, rows top to bottom
};

using ArtPalette = std::array<uint8_t, 768>;  // 256 x (r, g, b), each 0..63

// DEFAULT.PAL in the layout of the design notes (0..15 text colours, 16..21
// foliage, 22..28 greys, 29..31 water, 32..63 earth ramp, 64..255 bug colours).
ArtPalette BuildDefaultPalette();

// The title picture KESTA.IMG (320 x 200) and its own palette KESTA.PAL.
ArtImage BuildTitlePicture(const std::string& assetsDir);
ArtPalette BuildTitlePalette(const std::string& assetsDir);

// The 149 records of Larvium.IMG in file order: 2 logo images, 2 pointers,
// 3 frame images, 4 land tiles, 4 spare tiles, 4 water tiles, 64 food
// overlays, 2 wall strips, 64 bug sprites (set 0 headings 0..7, then set 1...).
std::vector<ArtImage> BuildImageRecords(const std::string& assetsDir);
