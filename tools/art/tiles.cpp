#include "art/tiles.h"

#include <algorithm>
#include <cmath>

#include "art/art_rng.h"
#include "art/noise.h"
#include "art/pixel_grid.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Weight of a variant's own texture: 0 on the border, 1 in the middle, so
// every variant meets its neighbours on the shared base texture.
double InteriorWeight(int x, int y) {
  double wx = std::sin(kPi * (x + 0.5) / kTileSize), wy = std::sin(kPi * (y + 0.5) / kTileSize);
  return std::min(1.0, 1.6 * wx * wy);
}

// Rounds with a scattered threshold: a soil texture should have no regular
// dither pattern.
int Quantise(double value, int x, int y) {
  double threshold = (ArtHash(4242, x, y) & 1023) / 1024.0;
  return static_cast<int>(std::floor(value + threshold));
}

// A pebble: a light top-left, a dark shadow below right.
void DrawPebble(ArtImage& tile, int x, int y, int size) {
  for (int dy = 0; dy < size; ++dy)
    for (int dx = 0; dx < size; ++dx) {
      if (size > 2 && (dx == 0 || dx == size - 1) && (dy == 0 || dy == size - 1)) continue;
      PixelAt(tile, x + dx, y + dy) = (dx + dy < size) ? 46 : 43;
    }
  for (int d = 1; d <= size; ++d) {
    PixelAt(tile, std::min(x + d, kTileSize - 3), y + size) = 34;
  }
  PixelAt(tile, x + size, y + size / 2) = 35;
}

}  // namespace

std::vector<ArtImage> BuildLandTiles() {
  std::vector<ArtImage> tiles;
  for (int variant = 0; variant < 4; ++variant) {
    ArtImage tile = MakeImage(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x) {
        double base = TileNoise(1001, x, y, kTileSize);
        double own = TileNoise(2000 + 77 * static_cast<uint32_t>(variant), x, y, kTileSize);
        double grain = (ArtHash(31 + static_cast<uint32_t>(variant), x, y) & 255) / 255.0 - 0.5;
        double w = InteriorWeight(x, y);
        double v = 39.5 + 4.2 * (base * (1.0 - w) + own * w) + 1.8 * grain;
        PixelAt(tile, x, y) = static_cast<uint8_t>(std::clamp(Quantise(v, x, y), 34, 45));
      }
    ArtRng rng = MakeArtRng(500 + static_cast<uint32_t>(variant));
    int pebbles = 3 + variant % 3;
    for (int i = 0; i < pebbles; ++i) {
      int size = 2 + ArtInt(rng, 2);
      DrawPebble(tile, 3 + ArtInt(rng, 24), 3 + ArtInt(rng, 24), size);
    }
    // A twig or two: short dark strokes.
    for (int i = 0; i < 1 + variant % 2; ++i) {
      int x = 4 + ArtInt(rng, 20), y = 4 + ArtInt(rng, 22), length = 3 + ArtInt(rng, 4);
      int slope = ArtInt(rng, 3) - 1;
      for (int k = 0; k < length; ++k) {
        int ty = y + (slope * k) / 2;
        PixelAt(tile, x + k, ty) = k == 0 ? 38 : 35;
      }
    }
    // Darker soil specks.
    for (int i = 0; i < 10; ++i) PixelAt(tile, 2 + ArtInt(rng, 28), 2 + ArtInt(rng, 28)) = 35;
    tiles.push_back(tile);
  }
  return tiles;
}

std::vector<ArtImage> BuildSpareTiles() {
  std::vector<ArtImage> tiles;
  for (int variant = 0; variant < 4; ++variant) {
    ArtImage tile = MakeImage(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x) {
        double n = TileNoise(3000 + 13 * static_cast<uint32_t>(variant), x, y, kTileSize);
        double ridge =
            1.0 - std::fabs(PeriodicNoise(3100 + static_cast<uint32_t>(variant), x, y, 8, 4));
        double v = 25.0 + 2.5 * n + 1.8 * ridge - (ridge > 0.93 ? 3.0 : 0.0);
        PixelAt(tile, x, y) = static_cast<uint8_t>(std::clamp(Quantise(v, x, y), 22, 28));
      }
    tiles.push_back(tile);
  }
  return tiles;
}

std::vector<ArtImage> BuildWaterTiles() {
  // Calm water: an even blue with short ripples, each a light crest over a
  // dark trough.  Ripples wrap around the tile's edges so the water joins
  // seamlessly, and none is large enough to make the repeat show.
  std::vector<ArtImage> tiles;
  for (int variant = 0; variant < 4; ++variant) {
    ArtImage tile = MakeImage(kTileSize, kTileSize, 30);
    ArtRng rng = MakeArtRng(4000 + static_cast<uint32_t>(variant));
    auto put = [&](int x, int y, uint8_t c) {
      PixelAt(tile, (x + kTileSize) % kTileSize, (y + kTileSize) % kTileSize) = c;
    };
    for (int i = 0; i < 9; ++i) {
      int x = ArtInt(rng, kTileSize), y = ArtInt(rng, kTileSize), length = 3 + ArtInt(rng, 4);
      for (int k = 0; k < length; ++k) {
        // A slight arc: the ends sit one row lower than the middle.
        int dy = (k == 0 || k == length - 1) ? 1 : 0;
        put(x + k, y + dy, 31);
        put(x + k + 1, y + dy + 1, 29);
      }
    }
    tiles.push_back(tile);
  }
  return tiles;
}

namespace {

// Pixel `along` the wall, `across` rows 0..3 from the world's inside edge:
// two courses of bricks eight pixels long, the second offset by half a
// brick, each brick lit along its top and a little different in tone.
uint8_t WallPixel(int along, int across, uint32_t seed) {
  int course = across / 2;
  int shifted = along + course * 4;
  bool joint = shifted % 8 == 7;
  int tone = static_cast<int>(ArtHash(seed, shifted / 8, course) % 2);
  if (across % 2 == 0) return static_cast<uint8_t>(joint ? 23 : 26 + tone);
  return static_cast<uint8_t>(joint ? 22 : 24 + tone);
}

}  // namespace

ArtImage BuildHorizontalWall() {
  ArtImage wall = MakeImage(kTileSize, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kTileSize; ++x) PixelAt(wall, x, y) = WallPixel(x, y, 77);
  return wall;
}

ArtImage BuildVerticalWall() {
  ArtImage wall = MakeImage(4, kTileSize);
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < 4; ++x) PixelAt(wall, x, y) = WallPixel(y, x, 78);
  return wall;
}
