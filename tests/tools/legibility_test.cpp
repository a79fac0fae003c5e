// Whether the shipped data can be read at a glance: glyphs that cannot be
// mistaken for one another, and bug sprites whose gender and heading show.
// Checked on the data set exactly as the builder writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art/art_check.h"
#include "art/bug_sprites.h"
#include "art/pixel_grid.h"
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

constexpr int kFirstSprite = 85;
constexpr int kFirstLandTile = 7;
constexpr int kFirstFood = 19;
const char* const kSetNames[8] = {"Herbivore female", "Abnormal female", "Omnivore female",
                                  "Carnivore female", "Herbivore male",  "Abnormal male",
                                  "Omnivore male",    "Carnivore male"};

const ArtImage& Sprite(int set, int heading) {
  return Built().records[static_cast<size_t>(kFirstSprite + 8 * set + heading)];
}

bool FixedColour(uint8_t p) {
  return p != 0 && p < 64;
}

int Luma(const ArtPalette& pal, int i) {
  return (30 * pal[3 * i] + 59 * pal[3 * i + 1] + 11 * pal[3 * i + 2]) / 100;
}

// Gender shows whatever the tint: each of female and male has bright pixels
// in fixed colours where the other has none (the male's white feelers, the
// female's pink egg spot), in every set and heading.  Feelers in the outline
// grey or a mark of two pixels cannot be seen at 1x.
TEST(BugSprites, FemaleAndMaleCarryBrightMarksOfTheirOwn) {
  const ArtPalette& pal = Built().defaultPalette;
  auto bright = [&](uint8_t p) { return FixedColour(p) && Luma(pal, p) >= 30; };
  for (int diet = 0; diet < 4; ++diet)
    for (int heading = 0; heading < 8; ++heading) {
      const ArtImage& female = Sprite(diet, heading);
      const ArtImage& male = Sprite(diet + 4, heading);
      int femaleOnly = 0, maleOnly = 0;
      for (size_t i = 0; i < female.pixels.size(); ++i) {
        const uint8_t f = female.pixels[i], m = male.pixels[i];
        if (f == m) continue;
        femaleOnly += bright(f);
        maleOnly += bright(m);
      }
      EXPECT_GE(femaleOnly, 4) << kSetNames[diet] << ", heading " << heading;
      EXPECT_GE(maleOnly, 4) << kSetNames[diet + 4] << ", heading " << heading;
    }
}

// The head faces the way the bug goes: the head's pixels lie ahead of the
// sprite's middle along the heading, in every set and all eight headings, so
// no two headings of a set look alike and north never passes for south.
TEST(BugSprites, HeadLeadsInEveryHeading) {
  constexpr uint8_t kHead = 24;
  const int ahead[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (int set = 0; set < 8; ++set)
    for (int heading = 0; heading < 8; ++heading) {
      const ArtImage& sprite = Sprite(set, heading);
      double hx = 0, hy = 0;
      int head = 0;
      for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
          if (PixelAt(sprite, x, y) == kHead) {
            hx += x - 5.5;
            hy += y - 5.5;
            ++head;
          }
      ASSERT_GT(head, 4) << kSetNames[set] << " heading " << heading << ": no head";
      const double along = (hx * ahead[heading][0] + hy * ahead[heading][1]) / head;
      EXPECT_GT(along, 1.5) << kSetNames[set] << " heading " << heading;
      for (int other = 0; other < heading; ++other)
        EXPECT_FALSE(SameImage(sprite, Sprite(set, other)))
            << kSetNames[set] << " headings " << other << " and " << heading;
    }
}

// The ground a bug walks on: a land tile at a terrain level, bare or with the
// lushest food overlay, as the viewport draws them.
std::vector<ArtImage> Grounds() {
  const std::vector<ArtImage>& records = Built().records;
  std::vector<ArtImage> grounds;
  for (int variant = 0; variant < 4; ++variant)
    for (int level = 1; level <= 15; ++level) {
      ArtImage bare = records[static_cast<size_t>(kFirstLandTile + variant)];
      for (uint8_t& p : bare.pixels)
        if (p != 0) p = static_cast<uint8_t>(p + level);
      ArtImage lush = bare;
      BlitMasked(lush, records[static_cast<size_t>(kFirstFood + 16 * variant + 15)], 0, 0);
      grounds.push_back(bare);
      grounds.push_back(lush);
    }
  return grounds;
}

// Where a bug meets the ground, the bug's edge pixel differs in brightness
// from the ground pixel beside it by a clear margin; at the pale rim it is
// enough that the dark outline just inside does, since one of the two tones
// always parts the bug from dark foliage or from pale sand.  Checked for every
// colour code at its tint, every set in both drawn headings, on bare and on
// lush land at every level; the table shows each code's narrowest margin.
TEST(BugSprites, EveryColourStandsOutFromBareAndLushLand) {
  constexpr int kMargin = 12;  // luma steps of the 0..63 scale
  const ArtPalette& pal = Built().defaultPalette;
  const std::vector<ArtImage> grounds = Grounds();
  std::string table = "code  narrowest margin, where\n";
  int failing = 0;
  for (int code = 0; code < 64; ++code) {
    int narrowest = 64;
    std::string where;
    for (int set = 0; set < 8; ++set)
      for (int heading = 0; heading < 2; ++heading) {
        const ArtImage bug = TintedSprite(Sprite(set, heading), TintOfColourCode(code));
        for (const ArtImage& ground : grounds)
          for (int y = 0; y < bug.height; ++y)
            for (int x = 0; x < bug.width; ++x) {
              const uint8_t p = PixelAt(bug, x, y);
              if (p == 0 || p == 23 || (p < 64 && p != kBugOutline && p != kBugRim && p != 24))
                continue;  // legs, feelers and marks are details, not the edge
              const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
              for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                const bool outside = nx < 0 || ny < 0 || nx >= bug.width || ny >= bug.height;
                if (!outside && PixelAt(bug, nx, ny) != 0) continue;
                const int g = Luma(pal, PixelAt(ground, 10 + nx, 10 + ny));
                int margin = std::abs(Luma(pal, p) - g);
                if (p == kBugRim) margin = std::max(margin, std::abs(Luma(pal, kBugOutline) - g));
                if (margin < narrowest) {
                  narrowest = margin;
                  where = std::string(kSetNames[set]) + " heading " + std::to_string(heading) +
                          " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
              }
            }
      }
    char row[128];
    std::snprintf(row, sizeof row, "%4d  %2d  %s\n", code, narrowest, where.c_str());
    table += row;
    failing += narrowest < kMargin;
  }
  EXPECT_EQ(failing, 0) << table;
}

// The marks that tell kind and gender on the body (the herbivore's leaf,
// the omnivore's band, the female's egg spot) are fixed colours on a body of
// any of the 64 tints.  Wherever a mark pixel meets the body, the two differ
// in brightness by a clear margin, or the mark meets its dark edge, which it
// stands out from, instead of the body: so a mark never melts into a body of
// its own colour (a green herbivore's leaf, a pink female's egg spot, a
// yellow omnivore's band).  Checked for every colour code at its tint, every
// set and heading; the table shows each code's narrowest margin.
TEST(BugSprites, EveryMarkReadsOnEveryTint) {
  constexpr int kMargin = 12;
  const ArtPalette& pal = Built().defaultPalette;
  std::string table = "code  narrowest mark margin, where\n";
  int failing = 0;
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  for (int code = 0; code < 64; ++code) {
    int narrowest = 64;
    std::string where;
    for (int set = 0; set < 8; ++set)
      for (int heading = 0; heading < 8; ++heading) {
        const ArtImage& sprite = Sprite(set, heading);
        const ArtImage bug = TintedSprite(sprite, TintOfColourCode(code));
        for (int y = 0; y < sprite.height; ++y)
          for (int x = 0; x < sprite.width; ++x) {
            if (!IsBodyMark(PixelAt(sprite, x, y))) continue;
            const int mark = Luma(pal, PixelAt(bug, x, y));
            for (int k = 0; k < 4; ++k) {
              const int nx = x + dx[k], ny = y + dy[k];
              if (nx < 0 || ny < 0 || nx >= sprite.width || ny >= sprite.height) continue;
              const uint8_t beside = PixelAt(sprite, nx, ny);
              if (beside < kBodyDark && beside != kBugOutline) continue;
              const int margin = std::abs(mark - Luma(pal, PixelAt(bug, nx, ny)));
              if (margin < narrowest) {
                narrowest = margin;
                where = std::string(kSetNames[set]) + " heading " + std::to_string(heading) +
                        " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
              }
            }
          }
      }
    char row[128];
    std::snprintf(row, sizeof row, "%4d  %2d  %s\n", code, narrowest, where.c_str());
    table += row;
    failing += narrowest < kMargin;
  }
  EXPECT_EQ(failing, 0) << table;
}

// The viewport's coordinate labels are drawn in light green (10) straight
// over whatever ground the view shows.  They read on all of it: every pixel
// of every land tile at every level, of every food overlay drawn over it,
// and of the water differs from the labels' colour in brightness by a clear
// margin.  The table shows the narrowest margin of each food overlay (over
// its land at every level), of bare land and of the water.
TEST(ViewportLabels, TheirColourReadsOnEveryGround) {
  constexpr int kMargin = 12;
  constexpr uint8_t kLabel = 10;
  constexpr int kFirstWater = 15;
  const ArtPalette& pal = Built().defaultPalette;
  const std::vector<ArtImage>& records = Built().records;
  const int label = Luma(pal, kLabel);
  std::string table = "ground                 narrowest margin to the labels\n";
  int failing = 0;
  auto note = [&](const ArtImage& ground, int* narrowest) {
    for (uint8_t p : ground.pixels)
      *narrowest = std::min(*narrowest, std::abs(Luma(pal, p) - label));
  };
  auto row = [&](const std::string& what, int narrowest) {
    char line[96];
    std::snprintf(line, sizeof line, "%-22s %2d\n", what.c_str(), narrowest);
    table += line;
    failing += narrowest < kMargin;
  };
  for (int variant = 0; variant < 4; ++variant) {
    int bareNarrowest = 64;
    std::vector<int> foodNarrowest(16, 64);
    for (int level = 1; level <= 15; ++level) {
      ArtImage bare = records[static_cast<size_t>(kFirstLandTile + variant)];
      for (uint8_t& p : bare.pixels)
        if (p != 0) p = static_cast<uint8_t>(p + level);
      note(bare, &bareNarrowest);
      for (int shade = 0; shade < 16; ++shade) {
        ArtImage fed = bare;
        BlitMasked(fed, records[static_cast<size_t>(kFirstFood + 16 * variant + shade)], 0, 0);
        note(fed, &foodNarrowest[static_cast<size_t>(shade)]);
      }
    }
    row("land " + std::to_string(variant), bareNarrowest);
    for (int shade = 0; shade < 16; ++shade)
      row("food " + std::to_string(variant) + " shade " + std::to_string(shade),
          foodNarrowest[static_cast<size_t>(shade)]);
  }
  int waterNarrowest = 64;
  note(records[static_cast<size_t>(kFirstWater)], &waterNarrowest);
  row("water", waterNarrowest);
  EXPECT_EQ(failing, 0) << table;
}

// The map-mode cursor is seen over a crowd of bugs: none of its pixels may
// share a colour with the map, whose land is drawn in 16..255 and whose water
// and bugs in 1 and 8, 12, 14, 15 (the map's own colour table).
TEST(MapCursor, UsesNoColourOfTheMap) {
  const ArtImage& cursor = Built().records[3];
  int drawn = 0;
  for (uint8_t p : cursor.pixels) {
    if (p == 0) continue;  // transparent
    ++drawn;
    EXPECT_LT(p, 16);
    for (int mapColour : {1, 8, 12, 14, 15}) EXPECT_NE(p, mapColour);
  }
  EXPECT_GE(drawn, 12);
}

}  // namespace
