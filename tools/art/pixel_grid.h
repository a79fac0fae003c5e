// Source art drawn as text: a sheet is a text file with a legend that maps
// single characters to palette indices and any number of named pictures
// drawn with those characters.
//
//   # a comment
//   . = 0          legend line: character, "=", palette index 0..255
//   o = 22
//   image bug_herbivore_female_n
//   ....oo....
//   ...o..o...     rows of equal length, no spaces; a blank line, a legend
//                  line or the next "image" line ends the picture
//
// A legend line changes the legend for the rows that follow it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "art/art.h"

// Raised for unreadable or malformed source art, with a one-line message
// naming the file and line.
struct ArtError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GridSheet {
  std::string path;
  std::map<std::string, ArtImage> images;
};

GridSheet ParseGridSheet(const std::string& text, const std::string& pathForMessages);
GridSheet LoadGridSheet(const std::string& path);

// The named picture; ArtError when the sheet has none of that name, or when
// it is not width x height (pass 0 to accept any size).
const ArtImage& GridImage(const GridSheet& sheet, const std::string& name, int width = 0,
                          int height = 0);

// Small image helpers shared by the generators.
ArtImage MakeImage(int width, int height, uint8_t fill = 0);
ArtImage RotateClockwise(const ArtImage& image);
inline uint8_t& PixelAt(ArtImage& image, int x, int y) {
  return image.pixels[y * image.width + x];
}
inline uint8_t PixelAt(const ArtImage& image, int x, int y) {
  return image.pixels[y * image.width + x];
}
// Copies the non-zero pixels of `src` into `dst` with its top-left at (x, y),
// leaving out what falls outside `dst`.
void BlitMasked(ArtImage& dst, const ArtImage& src, int x, int y);
