#include "art/food.h"

#include <algorithm>

#include "art/art_rng.h"
#include "art/noise.h"
#include "art/pixel_grid.h"
#include "art/tiles.h"

namespace {

// Foliage entries of the default palette, dark to light, and the extras.
// None is near the brightness of the viewport's light-green labels (10),
// which are drawn over the food: the tips of lush tufts are the lightest
// foliage, not that green, and the flowers a red darker than the labels and
// a white far lighter.
constexpr uint8_t kLeafDark = 16;
constexpr uint8_t kLeafLight = 21;
constexpr uint8_t kDryStem = 6;  // brown: the first sprouts are half dry
// Not yellow: yellow (14) marks the tracked bug in the viewport.
constexpr uint8_t kFlowerRed = 12;
constexpr uint8_t kFlowerWhite = 15;

enum class PlantKind { kTuft, kBush, kClover };

struct Plant {
  int x, y;  // base of the plant
  PlantKind kind;
  int order;  // the shade from which it shows
  int size;   // extra size it may grow
  bool flowers;
};

void Put(ArtImage& img, int x, int y, uint8_t colour) {
  if (x >= 1 && y >= 1 && x < kTileSize - 1 && y < kTileSize - 1) PixelAt(img, x, y) = colour;
}

uint8_t Leaf(int level) {
  return static_cast<uint8_t>(std::clamp(kLeafDark + level, 16, 21));
}

// Colour level 0..5 of a plant part: grows lighter with the food shade.
int Vigour(int shade, int bonus) {
  return std::clamp(shade / 3 + bonus, 0, 5);
}

void DrawTuft(ArtImage& img, const Plant& p, int shade, int grow) {
  int height = 2 + grow;
  for (int blade = -1; blade <= 1; ++blade) {
    int h = blade == 0 ? height : height - 1;
    for (int i = 0; i < h; ++i) {
      int x = p.x + (blade * (i + 1)) / 2;
      int level = Vigour(shade, i * 2 / std::max(1, h) - 1);
      uint8_t c = shade < 2 && i == 0 ? kDryStem : Leaf(level);
      Put(img, x, p.y - i, c);
    }
  }
  if (shade >= 13 && p.size >= 2) Put(img, p.x, p.y - height, kLeafLight);
}

void DrawBush(ArtImage& img, const Plant& p, int shade, int grow) {
  int r = 1 + grow / 2;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dy * dy > r * r + r) continue;
      int level = Vigour(shade, (dx + dy < 0) ? 1 : (dx + dy > r ? -2 : -1));
      Put(img, p.x + dx, p.y + dy, Leaf(level));
    }
  Put(img, p.x + r, p.y + r, kLeafDark);
  if (p.flowers && shade >= 9) {
    Put(img, p.x - r / 2, p.y - r / 2, kFlowerRed);
    if (r >= 2) Put(img, p.x + r / 2, p.y, kFlowerWhite);
  }
}

void DrawClover(ArtImage& img, const Plant& p, int shade, int grow) {
  uint8_t c = Leaf(Vigour(shade, 0));
  uint8_t hi = Leaf(Vigour(shade, 1));
  Put(img, p.x, p.y, kLeafDark);
  Put(img, p.x - 1, p.y - 1, c);
  Put(img, p.x + 1, p.y - 1, c);
  Put(img, p.x, p.y - 2, hi);
  if (grow >= 2) {
    Put(img, p.x - 2, p.y - 1, c);
    Put(img, p.x + 2, p.y - 1, c);
    Put(img, p.x, p.y - 3, hi);
    Put(img, p.x - 1, p.y - 2, hi);
    Put(img, p.x + 1, p.y - 2, c);
  }
}

std::vector<Plant> PlantLayout(int variant) {
  ArtRng rng = MakeArtRng(9000 + static_cast<uint32_t>(variant) * 31);
  std::vector<Plant> plants;
  // Spread the plants over a jittered grid so cover grows evenly.
  for (int gy = 0; gy < 6; ++gy)
    for (int gx = 0; gx < 6; ++gx) {
      Plant p;
      p.x = 3 + gx * 5 + ArtInt(rng, 3);
      p.y = 5 + gy * 5 + ArtInt(rng, 2) - (gy == 5 ? 1 : 0);
      p.kind = PlantKind::kTuft;
      p.size = ArtInt(rng, 3);
      p.flowers = ArtInt(rng, 5) == 0;
      p.order = 0;
      plants.push_back(p);
    }
  // Every layout has the same mix (half tufts, a third bushes, the rest
  // clover), so neighbouring cells with the same food look alike.
  std::vector<PlantKind> kinds;
  for (size_t i = 0; i < plants.size(); ++i)
    kinds.push_back(i % 6 < 3 ? PlantKind::kTuft
                              : (i % 6 < 5 ? PlantKind::kBush : PlantKind::kClover));
  for (size_t i = kinds.size() - 1; i > 0; --i)
    std::swap(kinds[i], kinds[static_cast<size_t>(ArtInt(rng, static_cast<int>(i) + 1))]);
  for (size_t i = 0; i < plants.size(); ++i) plants[i].kind = kinds[i];
  // Then the order in which they appear, at random, so each stage adds
  // plants all over the tile.
  for (size_t i = plants.size() - 1; i > 0; --i)
    std::swap(plants[i], plants[static_cast<size_t>(ArtInt(rng, static_cast<int>(i) + 1))]);
  for (size_t i = 0; i < plants.size(); ++i) plants[i].order = static_cast<int>(i);
  return plants;
}

}  // namespace

std::vector<ArtImage> BuildFoodOverlays() {
  std::vector<ArtImage> overlays;
  for (int variant = 0; variant < 4; ++variant) {
    std::vector<Plant> plants = PlantLayout(variant);
    for (int shade = 0; shade < kFoodShades; ++shade) {
      ArtImage img = MakeImage(kTileSize, kTileSize);
      // A low carpet of short grass thickens with the shade, so well-fed
      // ground reads as green cover rather than single plants.  It grows in
      // soft patches from noise that every variant shares and that repeats
      // with the tile, so neighbouring cells join without seams.
      double carpet = 0.3 * shade / 15.0;
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
          uint32_t h = ArtHash(7000, x, y);
          double patch = 0.55 + 0.9 * PeriodicNoise(7100, x, y, 8, 4);
          if ((h & 0xFFFF) / 65536.0 < carpet * patch)
            PixelAt(img, x, y) = static_cast<uint8_t>(kLeafDark + ((h >> 16) % 3 == 0 ? 1 : 0) +
                                                      (shade >= 10 && (h >> 18) % 4 == 0 ? 1 : 0));
        }
      int shown = 2 + shade * 34 / 15;  // 2 sprouts at shade 0, all 36 at 15
      for (const Plant& p : plants) {
        if (p.order >= shown) continue;
        // A plant grows for a few stages after it appears.
        int age = shade - p.order * 15 / 36;
        int grow = std::clamp(age / 3, 0, 1 + p.size);
        switch (p.kind) {
          case PlantKind::kTuft:
            DrawTuft(img, p, shade, grow);
            break;
          case PlantKind::kBush:
            DrawBush(img, p, shade, grow);
            break;
          case PlantKind::kClover:
            DrawClover(img, p, shade, grow);
            break;
        }
      }
      overlays.push_back(img);
    }
  }
  return overlays;
}
