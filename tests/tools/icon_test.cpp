// The desktop icon: the bug sprite blown up by whole pixels, on transparency,
// centred, at every size; and the written PNG holds exactly those pixels.
#include "icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

namespace {

// The lambda initialises a static, so the data is gathered once, on the first call, and later
// calls share it. A failure to gather is reported only in the test that calls first.
const DataSet& Data() {
  static DataSet data;
  static bool gathered = [] {
    std::string error;
    EXPECT_TRUE(GatherDataSet(std::string(LARVIUM_SOURCE_DIR) + "/assets", &data, &error)) << error;
    return true;
  }();
  (void)gathered;
  return data;
}

TEST(Icon, EverySizeShowsTheSpriteInWholePixelsCentredOnTransparency) {
  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    const IconImage icon = ComposeIcon(Data(), size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
    auto at = [&](int x, int y) { return &icon.rgba[(static_cast<size_t>(y) * size + x) * 4]; };
    // The side of one sprite pixel in the icon: size 256 gives 21, size 16 gives 1.
    const int scale = std::max(1, size / 12);
    // The bounds start inside out, so the first opaque pixel sets all four.
    int left = size, right = -1, top = size, bottom = -1, opaque = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t alpha = at(x, y)[3];
        ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
        if (alpha == 0) continue;
        ++opaque;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GT(opaque, 0);
    for (int corner : {0, size - 1}) {
      EXPECT_EQ(at(corner, 0)[3], 0) << "the background is not transparent";
      EXPECT_EQ(at(corner, size - 1)[3], 0) << "the background is not transparent";
    }
    // Nearest-neighbour: every opaque pixel is part of a scale x scale block
    // of one colour, aligned with the drawing's edges.
    for (int y = top; y + scale - 1 <= bottom; y += scale) {
      for (int x = left; x + scale - 1 <= right; x += scale) {
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            // Compares all four channels with the block's top left pixel, so transparent blocks
            // within the bounds are checked too.
            ASSERT_TRUE(std::equal(at(x, y), at(x, y) + 4, at(x + dx, y + dy)))
                << x + dx << "," << y + dy;
          }
        }
      }
    }
    // The loops above skip a partial block at the right or bottom edge. Whole blocks alone make
    // the opaque count a multiple of the block's area, 441 at scale 21.
    EXPECT_EQ(opaque % (scale * scale), 0);
    // The margins on the two sides may differ by at most one sprite pixel.
    EXPECT_LE(std::abs(left - (size - 1 - right)), scale) << "not centred across";
    EXPECT_LE(std::abs(top - (size - 1 - bottom)), scale) << "not centred down";
    EXPECT_GE((right - left + 1) * 2, size) << "too small for its size";
  }
}

TEST(Icon, TheBuiltFilesHoldTheComposedPixels) {
  for (int size : {16, 256}) {
    SCOPED_TRACE(size);
    const std::string path =
        std::string(LARVIUM_BUILD_DIR) + "/icons/larvium-" + std::to_string(size) + ".png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    image.format = PNG_FORMAT_RGBA;
    // The size comes from the width and height read by the begin call and from the format set
    // above, so the buffer can be made only after both.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(static_cast<int>(image.width), size);
    EXPECT_EQ(static_cast<int>(image.height), size);
    EXPECT_TRUE(pixels == ComposeIcon(Data(), size).rgba);
  }
}

}  // namespace
