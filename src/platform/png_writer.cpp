/*
 * Turns pixel buffers into PNG files. Both writers fill a png_image header and pass it with the
 * pixels to one shared routine, which encodes in memory and only then calls WriteOutputFile, so an
 * encoding failure leaves the path untouched.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>

#include "platform/output_file.h"

namespace {

// Encodes the image into memory first (libpng's simplified interface reports
// failures by its result, with no jumps), then writes the file, so that each
// failure has its own message.
bool EncodeAndWrite(const std::string& path, png_image& image, const void* pixels,
                    const void* colourMap, std::string* error) {
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only reports the size needed. The stride of 0 means rows are
  // packed with no padding between them.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap)) {
    if (error) *error = std::string("cannot encode the PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colourMap)) {
    if (error) *error = std::string("cannot encode the PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // The second call sets size to the bytes really written, so anything beyond them is cut off
  // here.
  bytes.resize(size);
  std::string failure;
  if (!WriteOutputFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                       &failure)) {
    if (error) *error = failure;
    return false;
  }
  return true;
}

png_image ImageOf(int width, int height, png_uint_32 format) {
  png_image image;
  // libpng needs the opaque pointer null and unused fields zero before a write.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  return image;
}

}  // namespace

bool WriteRgbPng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                 std::string* error) {
  png_image image = ImageOf(width, height, PNG_FORMAT_RGB);
  return EncodeAndWrite(path, image, rgb.data(), nullptr, error);
}

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette6, std::string* error) {
  // 6-bit components widened so that 63 becomes 255.
  uint8_t colourMap[256 * 3];
  for (int i = 0; i < 256 * 3; ++i) {
    // Stray high bits are masked off first; 32 then becomes 128 | 2 = 130, and 63 becomes 252 | 3
    // = 255.
    const int v = palette6[i] & 63;
    colourMap[i] = static_cast<uint8_t>((v << 2) | (v >> 4));
  }
  png_image image = ImageOf(width, height, PNG_FORMAT_RGB_COLORMAP);
  image.colormap_entries = 256;
  return EncodeAndWrite(path, image, pixels, colourMap, error);
}
