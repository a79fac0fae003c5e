#include "art/bug_sprites.h"

#include "art/pixel_grid.h"

namespace {

// Set order of the image file: base (Herbivore 0, Abnormal 1, Omnivore 2,
// Carnivore 3) + 4 for males.
constexpr const char* kDietNames[4] = {"herbivore", "abnormal", "omnivore", "carnivore"};

void CheckSpritePixels(const ArtImage& sprite, const std::string& name, const std::string& path) {
  for (uint8_t p : sprite.pixels)
    if (p >= 64 && p < kBodyDark)
      throw ArtError(path + ": sprite \"" + name + "\" uses colour " + std::to_string(p) +
                     " (bug sprites use 0..63 and 253..255 only)");
}

// Puts the pale rim on every transparent pixel beside the outline (not
// beside legs, feelers or marks, which would turn into blobs).  The two
// tones together part a bug from any ground: the rim from dark earth and
// foliage, the outline from pale sand.
ArtImage WithRim(const ArtImage& sprite) {
  ArtImage out = sprite;
  for (int y = 0; y < sprite.height; ++y)
    for (int x = 0; x < sprite.width; ++x) {
      if (PixelAt(sprite, x, y) != 0) continue;
      const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= sprite.width || ny >= sprite.height) continue;
        if (PixelAt(sprite, nx, ny) == kBugOutline) PixelAt(out, x, y) = kBugRim;
      }
    }
  return out;
}

// Puts a dark edge where a mark meets the body: a mark in a fixed colour
// would vanish on a bug tinted like it (the leaf on a green herbivore, the
// egg spot on a pink female, the band on a yellow omnivore), but the edge
// parts it from a light body and the mark itself stands out from a dark one,
// so kind and gender read on all 64 colours.
ArtImage WithMarkEdges(const ArtImage& sprite) {
  ArtImage out = sprite;
  for (int y = 0; y < sprite.height; ++y)
    for (int x = 0; x < sprite.width; ++x) {
      if (PixelAt(sprite, x, y) < kBodyDark) continue;
      const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= sprite.width || ny >= sprite.height) continue;
        if (IsBodyMark(PixelAt(sprite, nx, ny))) PixelAt(out, x, y) = kBugOutline;
      }
    }
  return out;
}

}  // namespace

bool IsBodyMark(uint8_t p) {
  return p == kMarkLeafDark || p == kMarkLeaf || p == kMarkEgg || p == kMarkBand;
}

std::string BugSetName(int set) {
  return std::string(kDietNames[set % 4]) + (set >= 4 ? "_male" : "_female");
}

std::vector<ArtImage> BuildBugSprites(const std::string& assetsDir) {
  GridSheet sheet = LoadGridSheet(assetsDir + "/images/bugs.txt");
  std::vector<ArtImage> sprites;
  for (int set = 0; set < kBugSpriteSets; ++set) {
    std::string name = BugSetName(set);
    ArtImage straight = GridImage(sheet, name + "_n", kBugSpriteSize, kBugSpriteSize);
    ArtImage diagonal = GridImage(sheet, name + "_ne", kBugSpriteSize, kBugSpriteSize);
    CheckSpritePixels(straight, name + "_n", sheet.path);
    CheckSpritePixels(diagonal, name + "_ne", sheet.path);
    for (int heading = 0; heading < kBugHeadings; ++heading) {
      ArtImage sprite = heading % 2 == 0 ? straight : diagonal;
      for (int turn = 0; turn < heading / 2; ++turn) sprite = RotateClockwise(sprite);
      sprites.push_back(WithRim(WithMarkEdges(sprite)));
    }
  }
  return sprites;
}

int TintOfColourCode(int code) {
  return (3 * code + 67) % 256;
}

ArtImage TintedSprite(const ArtImage& sprite, int tint) {
  ArtImage out = sprite;
  for (uint8_t& p : out.pixels)
    if (p >= 64) p = static_cast<uint8_t>((p + tint) % 256);
  return out;
}
