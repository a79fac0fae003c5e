// PNG files read back through libpng: a screenshot keeps its palette and
// every pixel, and is compressed; the RGB writer keeps its pixels too.
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The file's pixels as 8-bit RGB, through libpng's reader.
std::vector<uint8_t> ReadRgb(const std::string& path, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgb;
}

class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("larvium-png-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PngWriter, AScreenshotIsPalettedCompressedAndKeepsEveryPixel) {
  // 256 different colours, so a colour tells its index; a screen that uses
  // them all, and large flat areas as a real screen has.
  uint8_t palette[256 * 3];
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<uint8_t>(i & 63);
    palette[3 * i + 1] = static_cast<uint8_t>((i >> 2) & 63);
    palette[3 * i + 2] = static_cast<uint8_t>(63 - (i >> 2));
  }
  std::vector<uint8_t> screen(320 * 200, 1);
  for (int i = 0; i < 256 * 20; ++i) screen[i * 3 % screen.size()] = static_cast<uint8_t>(i);
  const std::string path = (dir_ / "shot.png").string();
  std::string error;
  ASSERT_TRUE(WriteIndexedPng(path, screen.data(), 320, 200, palette, &error)) << error;

  const std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.compare(12, 4, "IHDR"), 0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 8);  // bit depth
  EXPECT_EQ(static_cast<uint8_t>(bytes[25]), 3);  // colour type: paletted
  EXPECT_LT(bytes.size(), screen.size() / 4);     // compressed, not stored
  // The palette widened from 6 bits: 63 becomes 255, 0 stays 0.
  const size_t plte = bytes.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  for (int i = 0; i < 256 * 3; ++i) {
    const int v = palette[i];
    ASSERT_EQ(static_cast<uint8_t>(bytes[plte + 4 + i]), (v << 2) | (v >> 4)) << i;
  }

  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = ReadRgb(path, &w, &h);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  for (size_t i = 0; i < screen.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(rgb[3 * i + k], static_cast<uint8_t>(bytes[plte + 4 + 3 * screen[i] + k]))
          << "pixel " << i;
    }
  }
}

TEST_F(PngWriter, RgbPixelsAndFailures) {
  std::vector<uint8_t> rgb(7 * 5 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37);
  const std::string path = (dir_ / "sheet.png").string();
  std::string error;
  ASSERT_TRUE(WriteRgbPng(path, rgb, 7, 5, &error)) << error;
  int w = 0, h = 0;
  EXPECT_EQ(ReadRgb(path, &w, &h), rgb);

  EXPECT_FALSE(WriteRgbPng((dir_ / "no/such/folder.png").string(), rgb, 7, 5, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  uint8_t palette[768] = {};
  EXPECT_FALSE(WriteIndexedPng("/no/such/shot.png", rgb.data(), 7, 5, palette, &error));
}

}  // namespace
