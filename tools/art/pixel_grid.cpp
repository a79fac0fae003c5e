/*
 * Reads text drawings into named images and supplies the basic image operations. The parser goes
 * through the text once, carrying the legend so far and a pointer to the picture being drawn; each
 * line either changes that state or adds a row. Malformed input stops it with an ArtError, so no
 * partly read sheet is returned.
 */
#include "art/pixel_grid.h"

#include <array>
#include <fstream>
#include <sstream>

namespace {

std::string Where(const std::string& path, int line) {
  return path + ":" + std::to_string(line);
}

// The first character is not examined, so any can be defined except '#', which the caller has
// already taken as a comment.
bool IsLegendLine(const std::string& line) {
  return line.size() >= 5 && line[1] == ' ' && line[2] == '=' && line[3] == ' ';
}

std::string StripCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

GridSheet ParseGridSheet(const std::string& text, const std::string& path) {
  GridSheet sheet;
  sheet.path = path;
  std::array<int, 256> legend;
  legend.fill(-1);
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  ArtImage* current = nullptr;
  std::string currentName;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = StripCarriageReturn(raw);
    if (line.empty()) {
      current = nullptr;
      continue;
    }
    // A comment leaves the current picture open, so it may stand between rows, but no row can
    // begin with '#'.
    if (line[0] == '#') continue;
    if (IsLegendLine(line)) {
      current = nullptr;
      int value = -1;
      try {
        size_t used = 0;
        value = std::stoi(line.substr(4), &used);
        // stoi stops quietly at the first non-digit, so the length is compared: "22x" uses 2 of 3
        // characters and is refused. Missing digits or overflow throw instead, and end up as -1
        // too.
        if (used != line.size() - 4) value = -1;
      } catch (const std::exception&) {
        value = -1;
      }
      if (value < 0 || value > 255)
        throw ArtError(Where(path, lineNo) + ": legend value must be 0..255");
      // The cast matters because char may be signed, and a character above 127 would then give a
      // negative index.
      legend[static_cast<uint8_t>(line[0])] = value;
      continue;
    }
    if (line.rfind("image ", 0) == 0) {
      currentName = line.substr(6);
      if (currentName.empty() || currentName.find(' ') != std::string::npos)
        throw ArtError(Where(path, lineNo) + ": bad image name");
      if (sheet.images.count(currentName))
        throw ArtError(Where(path, lineNo) + ": image \"" + currentName + "\" drawn twice");
      current = &sheet.images[currentName];
      continue;
    }
    if (current == nullptr) throw ArtError(Where(path, lineNo) + ": row outside an image");
    // The first row is exempt because the height is still 0; it sets the width that later rows
    // must match.
    if (current->height > 0 && static_cast<int>(line.size()) != current->width)
      throw ArtError(Where(path, lineNo) + ": row of \"" + currentName + "\" is " +
                     std::to_string(line.size()) + " wide, expected " +
                     std::to_string(current->width));
    for (char c : line) {
      int value = legend[static_cast<uint8_t>(c)];
      if (value < 0)
        throw ArtError(Where(path, lineNo) + ": character '" + std::string(1, c) +
                       "' is not in the legend");
      // Appending row after row gives the y * width + x layout that PixelAt reads.
      current->pixels.push_back(static_cast<uint8_t>(value));
    }
    current->width = static_cast<int>(line.size());
    ++current->height;
  }
  return sheet;
}

GridSheet LoadGridSheet(const std::string& path) {
  // Binary mode leaves line endings untouched; the parser drops any carriage return itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ArtError("cannot read source art \"" + path + "\"");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseGridSheet(text.str(), path);
}

// The result refers to an image inside the sheet, so the sheet must outlive it unless the caller
// takes a copy.
const ArtImage& GridImage(const GridSheet& sheet, const std::string& name, int width, int height) {
  auto found = sheet.images.find(name);
  if (found == sheet.images.end()) throw ArtError(sheet.path + ": no image \"" + name + "\"");
  const ArtImage& image = found->second;
  if ((width > 0 && image.width != width) || (height > 0 && image.height != height))
    throw ArtError(sheet.path + ": image \"" + name + "\" is " + std::to_string(image.width) +
                   " x " + std::to_string(image.height) + ", expected " + std::to_string(width) +
                   " x " + std::to_string(height));
  return image;
}

ArtImage MakeImage(int width, int height, uint8_t fill) {
  ArtImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  return image;
}

ArtImage RotateClockwise(const ArtImage& image) {
  ArtImage out = MakeImage(image.height, image.width);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      PixelAt(out, image.height - 1 - y, x) = PixelAt(image, x, y);
  return out;
}

void BlitMasked(ArtImage& dst, const ArtImage& src, int x, int y) {
  for (int r = 0; r < src.height; ++r)
    for (int c = 0; c < src.width; ++c) {
      uint8_t p = PixelAt(src, c, r);
      int tx = x + c, ty = y + r;
      if (p != 0 && tx >= 0 && ty >= 0 && tx < dst.width && ty < dst.height)
        PixelAt(dst, tx, ty) = p;
    }
}
