/*
 * Compares generated art records with a fixed table of the image file's banks and gives back one
 * line about the first departure, or an empty string. The checks run from the record count to each
 * record's size and then its pixels, and each makes the next one's indexing valid. The equality
 * helpers stand apart from the table: they compare two builds exactly, whatever the plan says.
 */
#include "art/art_check.h"

namespace {

// A run of equal-sized records. The runs must follow each other without a gap, since a record
// outside them would go unchecked.
struct PlannedRecord {
  int first, count;  // record indices
  int width, height;
  const char* what;
};

// The image file's banks in file order.
constexpr PlannedRecord kPlan[] = {{0, 1, 75, 49, "small logo"},
                                   {1, 1, 38, 44, "tracking-off picture"},
                                   {2, 1, 8, 8, "viewport pointer"},
                                   {3, 1, 5, 5, "map pointer"},
                                   {4, 1, 32, 32, "frame 0"},
                                   {5, 1, 48, 24, "frame 1"},
                                   {6, 1, 164, 164, "viewport overlay"},
                                   {7, 4, 32, 32, "land tile"},
                                   {11, 4, 32, 32, "spare tile"},
                                   {15, 4, 32, 32, "water tile"},
                                   {19, 64, 32, 32, "food overlay"},
                                   {83, 1, 32, 4, "horizontal wall"},
                                   {84, 1, 4, 32, "vertical wall"},
                                   {85, 64, 12, 12, "bug sprite"}};
// The sum of the counts in kPlan: 7 single records, 3 x 4 tiles, 64 overlays, 2 walls and 64
// sprites.
constexpr size_t kRecords = 149;

std::string Name(const PlannedRecord& plan, int index) {
  return std::string(plan.what) + " (record " + std::to_string(index) + ")";
}

// Scans row by row and stops at the first pixel the rule refuses. The rule also gets the position,
// which the overlay needs; the text in `rule` only ends the message.
template <typename Rule>
std::string CheckPixels(const ArtImage& image, const std::string& name, Rule allowed,
                        const char* rule) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      int p = image.pixels[static_cast<size_t>(y * image.width + x)];
      if (!allowed(p, x, y))
        return name + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(p) + ", " + rule;
    }
  return "";
}

}  // namespace

std::string CheckImageRecords(const std::vector<ArtImage>& records) {
  // Comes first because the loop below indexes up to record 148 without a bound check.
  if (records.size() != kRecords)
    return std::to_string(records.size()) + " image records, not " + std::to_string(kRecords);
  for (const PlannedRecord& plan : kPlan)
    for (int i = plan.first; i < plan.first + plan.count; ++i) {
      const ArtImage& image = records[static_cast<size_t>(i)];
      // The pixel count is checked along with the size because CheckPixels trusts width and height
      // when it indexes; a 12 x 12 sprite must hold 144 bytes.
      if (image.width != plan.width || image.height != plan.height ||
          image.pixels.size() != static_cast<size_t>(image.width * image.height))
        return Name(plan, i) + " is " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + ", planned " + std::to_string(plan.width) + " x " +
               std::to_string(plan.height);
      std::string problem;
      std::string name = Name(plan, i);
      // Rules are chosen by a bank's first index, so moving a bank means changing these numbers
      // along with kPlan. Pointers, spare tiles, overlays of food and walls get the size check
      // alone, as do water tiles 16..18. For land, 48 + 15 = 63 is the ramp's last entry.
      if (plan.first == 7)  // land: the level 1..15 is added, so 32..48 keeps within the ramp
        problem = CheckPixels(
            image, name, [](int p, int, int) { return p >= 32 && p <= 48; },
            "land tiles use 32..48");
      else if (plan.first == 15 && i == 15)
        problem = CheckPixels(
            image, name, [](int p, int, int) { return p >= 29 && p <= 31; },
            "the water tile is opaque water 29..31");
      else if (plan.first == 0)
        problem = CheckPixels(
            image, name, [](int p, int, int) { return p != 0; }, "the logo is opaque");
      else if (plan.first == 6)
        problem = CheckPixels(
            image, name,
            [](int p, int x, int y) { return p == 0 || x < 3 || y < 3 || x > 160 || y > 160; },
            "the overlay must leave the window clear");
      else if (plan.first == 85)
        problem = CheckPixels(
            image, name, [](int p, int, int) { return p < 64 || p >= 253; },
            "sprites use 0..63 and the body shades 253..255");
      if (!problem.empty()) return problem;
    }
  return "";
}

bool SameImage(const ArtImage& a, const ArtImage& b) {
  // Sizes count too: a 2 x 6 and a 3 x 4 image can hold the same bytes.
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

bool SameImages(const std::vector<ArtImage>& a, const std::vector<ArtImage>& b) {
  // Keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameImage(a[i], b[i])) return false;
  return true;
}
