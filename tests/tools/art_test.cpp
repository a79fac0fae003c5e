// Larvium's own art: the source-art reader, the palette's colour contracts
// with the blitter, and the generated records against the image file's plan.
#include "art/art.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/art_check.h"
#include "art/bug_sprites.h"
#include "art/pixel_grid.h"

namespace {

const std::string kAssets = std::string(LARVIUM_SOURCE_DIR) + "/assets";

int Brightness(const ArtPalette& pal, int i) {
  return pal[3 * i] + pal[3 * i + 1] + pal[3 * i + 2];
}

TEST(GridSheet, LegendAndRowsBecomePixels) {
  GridSheet sheet = ParseGridSheet(
      "# comment\n. = 0\nx = 253\n\nimage a\n.x.\nxx.\n\n"
      "x = 7\nimage b\r\nx\r\n",
      "t.txt");
  const ArtImage& a = GridImage(sheet, "a", 3, 2);
  EXPECT_EQ(a.pixels, (std::vector<uint8_t>{0, 253, 0, 253, 253, 0}));
  // A legend line changes the legend for what follows.
  EXPECT_EQ(GridImage(sheet, "b", 1, 1).pixels, (std::vector<uint8_t>{7}));
}

TEST(GridSheet, MalformedArtNamesFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {". = 0\nimage a\n..\n.Z\n", "t.txt:4: character 'Z' is not in the legend"},
      {". = 0\nimage a\n..\n...\n", "t.txt:4: row of \"a\" is 3 wide, expected 2"},
      {". = 256\n", "t.txt:1: legend value must be 0..255"},
      {". = 1x\n", "t.txt:1: legend value must be 0..255"},
      {". = 0\n..\n", "t.txt:2: row outside an image"},
      {". = 0\nimage a\n.\nimage a\n.\n", "t.txt:4: image \"a\" drawn twice"},
  };
  for (const Case& c : cases) {
    try {
      ParseGridSheet(c.text, "t.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ArtError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  GridSheet sheet = ParseGridSheet(". = 0\nimage a\n..\n", "t.txt");
  EXPECT_THROW(GridImage(sheet, "b"), ArtError);
  EXPECT_THROW(GridImage(sheet, "a", 3, 1), ArtError);
  EXPECT_THROW(LoadGridSheet("/nonexistent/art.txt"), ArtError);
}

TEST(GridSheet, QuarterTurnsAreExact) {
  ArtImage img = MakeImage(3, 2);
  img.pixels = {1, 2, 3, 4, 5, 6};
  ArtImage turned = RotateClockwise(img);
  EXPECT_EQ(turned.width, 2);
  EXPECT_EQ(turned.height, 3);
  EXPECT_EQ(turned.pixels, (std::vector<uint8_t>{4, 1, 5, 2, 6, 3}));
  ArtImage back = RotateClockwise(RotateClockwise(RotateClockwise(turned)));
  EXPECT_TRUE(SameImage(back, img));
}

TEST(DefaultPalette, LayoutMeetsTheDrawingRules) {
  ArtPalette pal = BuildDefaultPalette();
  // Text colours: black, light grey, bright white, yellow.
  EXPECT_EQ(Brightness(pal, 0), 0);
  EXPECT_EQ(pal[3 * 7], 42);
  EXPECT_EQ(Brightness(pal, 15), 3 * 63);
  EXPECT_EQ(pal[3 * 14 + 2], 21);
  // Foliage, bevel greys and the earth ramp all run dark to light.
  for (int i = 16; i < 21; ++i) EXPECT_LT(Brightness(pal, i), Brightness(pal, i + 1)) << i;
  for (int i = 22; i < 28; ++i) EXPECT_LT(Brightness(pal, i), Brightness(pal, i + 1)) << i;
  for (int i = 32; i < 63; ++i) EXPECT_LE(Brightness(pal, i), Brightness(pal, i + 1)) << i;
  EXPECT_LT(Brightness(pal, 33), Brightness(pal, 63) / 2);
  // Every colour code has its own three shades, dark < mid < light, and no
  // code is invisible black.
  std::set<std::vector<uint8_t>> mids;
  for (int code = 0; code < 64; ++code) {
    int base = 64 + 3 * code;
    EXPECT_LT(Brightness(pal, base), Brightness(pal, base + 1)) << code;
    EXPECT_LT(Brightness(pal, base + 1), Brightness(pal, base + 2)) << code;
    EXPECT_GT(Brightness(pal, base), 24) << code;
    mids.insert({pal[3 * (base + 1)], pal[3 * (base + 1) + 1], pal[3 * (base + 1) + 2]});
  }
  EXPECT_EQ(mids.size(), 64u);
}

TEST(ImageRecords, FollowThePlanAndTheirPixelRules) {
  std::vector<ArtImage> records = BuildImageRecords(kAssets);
  EXPECT_EQ(CheckImageRecords(records), "");
  // With the level added a land pixel stays on the earth ramp.
  for (int tile = 7; tile < 11; ++tile)
    for (uint8_t p : records[static_cast<size_t>(tile)].pixels) EXPECT_LE(p + 15, 63);
  // A sprite's body shades land on the bug's own three colours for every
  // colour code; fixed colours below 64 are kept.
  const ArtImage& sprite = records[85];
  for (int code = 0; code < 64; ++code) {
    ArtImage tinted = TintedSprite(sprite, TintOfColourCode(code));
    for (size_t i = 0; i < sprite.pixels.size(); ++i) {
      uint8_t p = sprite.pixels[i];
      int expected = p >= kBodyDark ? 64 + 3 * code + (p - kBodyDark) : p;
      EXPECT_EQ(tinted.pixels[i], expected);
    }
  }
  // Headings 2, 4, 6 are quarter turns of heading 0 in every set.
  for (int set = 0; set < 8; ++set) {
    const ArtImage& north = records[static_cast<size_t>(85 + 8 * set)];
    EXPECT_TRUE(SameImage(records[static_cast<size_t>(85 + 8 * set + 2)], RotateClockwise(north)));
  }
}

TEST(ImageRecords, FoodGrowsWithTheShade) {
  std::vector<ArtImage> records = BuildImageRecords(kAssets);
  for (int variant = 0; variant < 4; ++variant) {
    int previous = -1;
    for (int shade = 0; shade < 16; ++shade) {
      int covered = 0;
      for (uint8_t p : records[static_cast<size_t>(19 + 16 * variant + shade)].pixels)
        covered += p != 0;
      EXPECT_GE(covered, previous) << "variant " << variant << " shade " << shade;
      if (shade == 0) {
        EXPECT_LT(covered, 32 * 32 / 40) << "shade 0 should be nearly bare";
      }
      if (shade == 15) {
        EXPECT_GT(covered, 32 * 32 / 5) << "shade 15 should be lush";
      }
      previous = covered;
    }
  }
}

TEST(ImageRecords, CheckNamesTheFaultyRecord) {
  std::vector<ArtImage> records = BuildImageRecords(kAssets);
  std::vector<ArtImage> bad = records;
  bad[90].pixels[5] = 100;
  EXPECT_EQ(CheckImageRecords(bad),
            "bug sprite (record 90): pixel (5, 0) is 100, sprites use 0..63 and the body shades "
            "253..255");
  bad = records;
  bad[8].pixels[0] = 0;  // the offset draw would leave a hole
  EXPECT_NE(CheckImageRecords(bad).find("land tile (record 8)"), std::string::npos);
  bad = records;
  bad.pop_back();
  EXPECT_EQ(CheckImageRecords(bad), "148 image records, not 149");
  bad = records;
  bad[83] = MakeImage(32, 3, 25);
  EXPECT_EQ(CheckImageRecords(bad), "horizontal wall (record 83) is 32 x 3, planned 32 x 4");
}

TEST(TitlePicture, HasItsOwnPaletteAndFillsTheScreen) {
  ArtImage title = BuildTitlePicture(kAssets);
  ASSERT_EQ(title.width, 320);
  ASSERT_EQ(title.height, 200);
  ArtPalette pal = BuildTitlePalette(kAssets);
  // Every pixel's colour is one the palette defines (not left black), apart
  // from real black.
  std::set<int> used(title.pixels.begin(), title.pixels.end());
  EXPECT_GT(used.size(), 100u);
  for (int index : used)
    if (index != 0) {
      EXPECT_GT(Brightness(pal, index), 0) << index;
    }
}

}  // namespace
