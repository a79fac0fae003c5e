#include "art/pictures.h"

#include <algorithm>
#include <cmath>

#include "art/art_rng.h"
#include "art/bug_sprites.h"
#include "art/letters.h"
#include "art/noise.h"
#include "art/pixel_grid.h"

namespace {

constexpr int kLogoWidth = 75;
// The about box's button starts 50 rows below the logo's top, so the logo
// ends one row above it.
constexpr int kLogoHeight = 49;

// Copies `sprite` scaled by `scale` into `dst`, leaving out 0 pixels and,
// when `clip` is given, pixels for which it answers false.
template <typename Clip>
void BlitScaled(ArtImage& dst, const ArtImage& sprite, int x, int y, int scale, Clip clip) {
  for (int r = 0; r < sprite.height * scale; ++r)
    for (int c = 0; c < sprite.width * scale; ++c) {
      uint8_t p = PixelAt(sprite, c / scale, r / scale);
      int tx = x + c, ty = y + r;
      if (p == 0 || tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height || !clip(tx, ty))
        continue;
      PixelAt(dst, tx, ty) = p;
    }
}

void BevelBox(ArtImage& img, int x1, int y1, int x2, int y2) {
  for (int x = x1; x <= x2; ++x) {
    PixelAt(img, x, y1) = 28;
    PixelAt(img, x, y2) = 22;
  }
  for (int y = y1; y <= y2; ++y) {
    PixelAt(img, x1, y) = 26;
    PixelAt(img, x2, y) = 24;
  }
  PixelAt(img, x1, y1) = 27;
  PixelAt(img, x2, y1) = 26;
  PixelAt(img, x1, y2) = 24;
  PixelAt(img, x2, y2) = 23;
}

}  // namespace

ArtImage BuildSmallLogo(const std::string& assetsDir) {
  ArtImage logo = MakeImage(kLogoWidth, kLogoHeight);
  // A patch of ground lit from above: the earth ramp darkening downwards.
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x) {
      double n = TileNoise(71, x, y, 16);
      double v = 48.0 - y * 0.3 + 2.5 * n;
      PixelAt(logo, x, y) = static_cast<uint8_t>(
          std::clamp(static_cast<int>(std::floor(v + DitherThreshold(x, y))), 33, 63));
    }
  // Grass tufts around the beetle and along the foot of the picture.
  ArtRng rng = MakeArtRng(72);
  for (int i = 0; i < 34; ++i) {
    int x = 3 + ArtInt(rng, kLogoWidth - 6);
    int y = i < 22 ? 6 + ArtInt(rng, 20) : 46 + ArtInt(rng, 2);
    if (y < 27 && x > 20 && x < 54) continue;  // keep the beetle clear
    for (int k = 0; k < 3 + ArtInt(rng, 3); ++k) {
      PixelAt(logo, x, y - k) = static_cast<uint8_t>(17 + std::min(k, 4));
      if (k < 2) PixelAt(logo, x + (i % 2 ? 1 : -1) * (k + 1), y - k) = 17;
    }
  }
  GridSheet art = LoadGridSheet(assetsDir + "/images/logo.txt");
  BlitMasked(logo, GridImage(art, "logo_beetle", 24, 24), 25, 2);
  // The wordmark, twice the size of the small letters, with a drop shadow,
  // on a dark band.
  GridSheet letters = LoadLetters(assetsDir);
  const std::string word = "Larvium";
  int x = (kLogoWidth - 2 * SmallTextWidth(letters, word)) / 2;
  for (int y = 27; y <= 44; ++y)
    for (int xx = 2; xx < kLogoWidth - 2; ++xx)
      PixelAt(logo, xx, y) = y == 27 ? 24 : (y == 44 ? 23 : 22);
  DrawSmallText(logo, letters, word, x + 1, 30, 6, 2);
  DrawSmallText(logo, letters, word, x, 29, 14, 2);
  BevelBox(logo, 0, 0, kLogoWidth - 1, kLogoHeight - 1);
  return logo;
}

ArtImage BuildTrackingOffPicture(const std::string& assetsDir) {
  // A magnifying glass with nobody under it but a sleeping bug.
  constexpr int kWidth = 38, kHeight = 44;
  constexpr double kCx = 16.5, kCy = 16.5, kOuter = 15.5, kInner = 12.0;
  ArtImage img = MakeImage(kWidth, kHeight);
  auto insideLens = [&](int x, int y) {
    double dx = x + 0.5 - kCx, dy = y + 0.5 - kCy;
    return dx * dx + dy * dy < kInner * kInner;
  };
  // Handle first, so the rim covers its end.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double t = ((x + 0.5 - kCx) + (y + 0.5 - kCy)) / 2.0;              // along the handle
      double across = ((x + 0.5 - kCx) - (y + 0.5 - kCy)) / 1.41421356;  // across it
      double along = t * 1.41421356;
      if (along < 14.0 || along > 37.0 || std::fabs(across) > 3.2) continue;
      uint8_t c = across < -1.5 ? 57 : (across < 1.2 ? 47 : 37);  // wood from the earth ramp
      if (along < 18.0) c = across < 0 ? 26 : 24;                 // metal collar
      PixelAt(img, x, y) = c;
    }
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double dx = x + 0.5 - kCx, dy = y + 0.5 - kCy;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d < kInner) {
        double glint = dx + dy;  // the lens darkens towards the bottom right
        PixelAt(img, x, y) = glint < -9 ? 31 : (glint < 6 ? 30 : 29);
      } else if (d < kOuter) {
        double light = (-dx - dy) / d;  // lit from the top left
        PixelAt(img, x, y) = static_cast<uint8_t>(light > 0.5 ? 28 : light > -0.2 ? 26 : 23);
      }
    }
  // The highlight on the glass.
  for (int i = 0; i < 5; ++i) PixelAt(img, 8 + i, 9 - i / 2) = 15;
  PixelAt(img, 7, 11) = 11;
  PixelAt(img, 7, 12) = 11;
  // A dim grey bug inside the lens, seen through the glass.
  std::vector<ArtImage> sprites = BuildBugSprites(assetsDir);
  ArtImage bug = TintedSprite(sprites[0], TintOfColourCode(0x15));
  BlitScaled(img, bug, 11, 11, 1, insideLens);
  return img;
}

ArtImage BuildViewportPointer(const std::string& assetsDir) {
  GridSheet sheet = LoadGridSheet(assetsDir + "/images/pointers.txt");
  return GridImage(sheet, "viewport_pointer", 8, 8);
}

ArtImage BuildMapPointer(const std::string& assetsDir) {
  GridSheet sheet = LoadGridSheet(assetsDir + "/images/pointers.txt");
  return GridImage(sheet, "map_pointer", 5, 5);
}

std::vector<ArtImage> BuildFrameImages() {
  std::vector<ArtImage> frames;
  // Two small bevelled frames with hollow middles.
  ArtImage small = MakeImage(32, 32);
  BevelBox(small, 0, 0, 31, 31);
  BevelBox(small, 2, 2, 29, 29);
  frames.push_back(small);
  ArtImage wide = MakeImage(48, 24);
  BevelBox(wide, 0, 0, 47, 23);
  for (int x = 2; x < 46; x += 2) PixelAt(wide, x, 2) = 25;
  frames.push_back(wide);

  // The viewport overlay: a thin dark inner line around the window and small
  // bright corner brackets.  Everything else is transparent so nothing of
  // the world is hidden; the brackets keep clear of the coordinate texts.
  ArtImage overlay = MakeImage(kOverlaySize, kOverlaySize);
  const int last = kOverlaySize - 1;
  for (int i = 0; i < kOverlaySize; ++i) {
    PixelAt(overlay, i, 0) = 22;
    PixelAt(overlay, i, last) = 22;
    PixelAt(overlay, 0, i) = 22;
    PixelAt(overlay, last, i) = 22;
  }
  for (int i = 0; i < 3; ++i) {
    PixelAt(overlay, i, 0) = 27;
    PixelAt(overlay, 0, i) = 27;
    PixelAt(overlay, last - i, 0) = 25;
    PixelAt(overlay, last, i) = 25;
    PixelAt(overlay, i, last) = 25;
    PixelAt(overlay, 0, last - i) = 25;
    PixelAt(overlay, last - i, last) = 24;
    PixelAt(overlay, last, last - i) = 24;
  }
  frames.push_back(overlay);
  return frames;
}
