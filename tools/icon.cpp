/*
 * Picks one bug sprite from the image records, tints it, scales it by a whole factor into a square
 * RGBA buffer and saves that as a PNG. Tinting comes from the contact sheet's functions, and
 * colours from the default palette.
 */
#include "icon.h"

#include <png.h>

#include <cstdio>

#include "contact_sheet.h"

namespace {

// A male herbivore turned north-east (antennae, the diagonal reads as
// movement), in a warm orange that stands out on light and dark panels.
constexpr int kIconSet = 4;      // herbivore male
constexpr int kIconHeading = 1;  // north-east
constexpr int kIconColourCode = 3 * 16 + 2 * 4 + 0;

// Takes the last 64 records as bug sprites, 8 headings per set. With 149 records that gives 85 +
// 32 + 1 = 118; fewer than 64 would wrap the unsigned subtraction.
const ArtImage& IconSprite(const DataSet& data) {
  const size_t firstBug = data.records.size() - 64;
  return data.records[firstBug + 8 * kIconSet + kIconHeading];
}

uint8_t Expand6(uint8_t v) {
  return static_cast<uint8_t>((v & 63) * 255 / 63);
}

}  // namespace

IconImage ComposeIcon(const DataSet& data, int size) {
  const ArtImage& sprite = IconSprite(data);
  const uint8_t tint = BugTint(kIconColourCode);
  IconImage icon;
  icon.size = size;
  icon.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  // At least 1, so the divisions below never divide by zero; a sprite larger than the icon is
  // cropped around its centre.
  const int scale = std::max(1, std::min(size / sprite.width, size / sprite.height));
  const int left = (size - sprite.width * scale) / 2;
  const int top = (size - sprite.height * scale) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int sx = (x - left) / scale, sy = (y - top) / scale;
      // The x < left and y < top tests are needed because division rounds toward zero, which would
      // map pixels just outside the margin to column or row 0.
      if (x < left || y < top || sx >= sprite.width || sy >= sprite.height) continue;
      const uint8_t pixel = sprite.pixels[static_cast<size_t>(sy) * sprite.width + sx];
      if (pixel == 0) continue;
      const uint8_t index = TintedPixel(pixel, tint);
      uint8_t* out = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = Expand6(data.defaultPalette[index * 3 + c]);
      out[3] = 255;
    }
  }
  return icon;
}

bool WriteIconPng(const std::string& path, const IconImage& icon, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(icon.size);
  image.height = static_cast<png_uint_32>(icon.size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, icon.rgba.data(), 0, nullptr)) {
    *error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}
