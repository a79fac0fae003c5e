// Whether the shipped data can be read at a glance: glyphs that cannot be
// mistaken for one another, and bug sprites whose gender and heading show.
// Checked on the data set exactly as the builder writes it.
#include <gtest/gtest.h>

#include <string>

#include "data_set.h"
#include "font_sheet.h"

namespace {

const std::string kAssets = std::string(LARVIUM_SOURCE_DIR) + "/assets";

const DataSet& Built() {
  static const DataSet data = [] {
    DataSet d;
    std::string error;
    EXPECT_TRUE(GatherDataSet(kAssets, &d, &error)) << error;
    return d;
  }();
  return data;
}

// Pixels in which two glyphs differ, over the columns and rows a text draws.
int GlyphDistance(const FontImage& font, int a, int b) {
  const int columns = std::min(FontAdvance(font), 8);
  int differing = 0;
  for (int row = 0; row < FontHeight(font); ++row)
    for (int column = 0; column < columns; ++column)
      differing += GlyphPixel(font, a, column, row) != GlyphPixel(font, b, column, row);
  return differing;
}

std::string GlyphPicture(const FontImage& font, int code) {
  std::string out;
  for (int row = 0; row < FontHeight(font); ++row) {
    out += "\n  ";
    for (int column = 0; column < std::min(FontAdvance(font), 8); ++column)
      out += GlyphPixel(font, code, column, row) ? '#' : '.';
  }
  return out;
}

TEST(Glyphs, NoTwoAreEqualOrOnePixelApart) {
  for (int slot = 0; slot < kFontFiles; ++slot) {
    const FontImage& font = Built().fonts[slot];
    for (int a = 32; a <= 126; ++a)
      for (int b = a + 1; b <= 126; ++b) {
        EXPECT_GE(GlyphDistance(font, a, b), 2)
            << "font " << slot + 1 << ": '" << static_cast<char>(a) << "' and '"
            << static_cast<char>(b) << "'" << GlyphPicture(font, a) << GlyphPicture(font, b);
      }
  }
}

// The dialog font's M, W, m and w were once an H or an n with a stroke
// moved; each now stands well apart from the letters it was taken for.
TEST(Glyphs, DialogFontWideLettersStandApart) {
  const FontImage& font = Built().fonts[0];
  const struct {
    char letter;
    const char* lookalikes;
  } cases[] = {{'M', "HNW"}, {'W', "HNUV"}, {'m', "nuw"}, {'w', "nuv"}};
  for (const auto& c : cases)
    for (const char* other = c.lookalikes; *other != 0; ++other)
      EXPECT_GE(GlyphDistance(font, c.letter, *other), 4)
          << c.letter << " and " << *other << GlyphPicture(font, c.letter)
          << GlyphPicture(font, *other);
}

}  // namespace
