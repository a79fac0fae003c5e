// KESTA.IMG: the title picture.  A dawn sky over two ranges of hills and a
// meadow, the LARVIUM lettering in gold, a line of text beneath it, and a
// few large bugs out in the grass.
#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/art_rng.h"
#include "art/bug_sprites.h"
#include "art/letters.h"
#include "art/noise.h"
#include "art/pixel_grid.h"
#include "art/title_palette.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kHorizon = 134;  // the sky's gradient ends here
constexpr int kSunX = 246, kSunY = 112;

int Dithered(double value, int x, int y) {
  return static_cast<int>(std::floor(value + DitherThreshold(x, y)));
}

// One-dimensional fractal noise for ridge lines, -1..1.
double RidgeNoise(uint32_t seed, double x) {
  double sum = 0.0, weight = 1.0, total = 0.0, period = 96.0;
  for (int octave = 0; octave < 5; ++octave) {
    double t = x / period;
    int i = static_cast<int>(std::floor(t));
    double f = t - i;
    f = f * f * (3.0 - 2.0 * f);
    double a = (ArtHash(seed + static_cast<uint32_t>(octave), i, 0) & 0xFFFF) / 32767.5 - 1.0;
    double b = (ArtHash(seed + static_cast<uint32_t>(octave), i + 1, 0) & 0xFFFF) / 32767.5 - 1.0;
    sum += weight * (a + (b - a) * f);
    total += weight;
    weight *= 0.5;
    period /= 2.0;
  }
  return sum / total;
}

void PaintSky(ArtImage& img) {
  for (int y = 0; y < kHorizon + 20; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double t = static_cast<double>(y) / kHorizon;
      // Lighter near the sun.
      double dx = (x - kSunX) / 160.0, dy = (y - kSunY) / 90.0;
      double glow = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
      double v = t * (kTitleSkyCount - 1) * (0.86 + 0.14 * glow) + 6.0 * glow * glow;
      int index = std::clamp(Dithered(v, x, y), 0, kTitleSkyCount - 1);
      PixelAt(img, x, y) = static_cast<uint8_t>(kTitleSky + index);
    }
}

void PaintClouds(ArtImage& img) {
  for (int y = 14; y < 100; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Long thin bands, thickest around a few heights.
      double band = std::sin((y - 14) / 86.0 * 3.14159 * 3.0 + 0.6);
      double n =
          PeriodicNoise(501, x, y * 4, 32, 40) * 0.6 + PeriodicNoise(502, x, y * 4, 8, 80) * 0.4;
      double density = n * 1.3 + band * 0.55 - 0.55;
      if (density <= 0.0) continue;
      double lit = 8.0 + density * 10.0 - (y % 5) * 0.6 + (y > 60 ? 3.0 : 0.0);
      int shade = std::clamp(Dithered(lit, x, y), 0, 15);
      if (density < 0.08 && DitherThreshold(x, y) > density * 10) continue;
      PixelAt(img, x, y) = static_cast<uint8_t>(kTitleClouds + shade);
    }
}

void PaintSun(ArtImage& img) {
  for (int y = kSunY - 20; y <= kSunY + 20; ++y)
    for (int x = kSunX - 20; x <= kSunX + 20; ++x) {
      double d = std::hypot(x - kSunX, y - kSunY);
      if (d > 13.0) continue;
      double v = d < 10.0 ? 7.0 - d * 0.25 : (13.0 - d) * 1.4;
      PixelAt(img, x, y) = static_cast<uint8_t>(kTitleSun + std::clamp(Dithered(v, x, y), 0, 7));
    }
}

// A range of hills: everything below the ridge line, shaded by the slope
// (lit from the sun's side) and darker further down.
void PaintHills(ArtImage& img, uint32_t seed, int baseY, double amplitude, int first, int count,
                double depthFade) {
  for (int x = 0; x < kWidth; ++x) {
    double ridge = baseY + amplitude * RidgeNoise(seed, x);
    double slope = amplitude * (RidgeNoise(seed, x + 1.0) - RidgeNoise(seed, x - 1.0)) * 0.5;
    for (int y = static_cast<int>(std::ceil(ridge)); y < kHeight; ++y) {
      double below = y - ridge;
      double v = (count - 1) * (0.62 - slope * 0.35) - below * depthFade +
                 2.0 * PeriodicNoise(seed + 7, x, y, 4, 80);
      if (below < 1.5) v += 3.0;  // a lit rim along the ridge
      int shade = std::clamp(Dithered(v, x, y), 0, count - 1);
      PixelAt(img, x, y) = static_cast<uint8_t>(first + shade);
    }
  }
}

void PaintMeadow(ArtImage& img) {
  ArtRng rng = MakeArtRng(77);
  // Grass blades in the foreground: each a short slanted stroke, lighter at the tip.
  for (int i = 0; i < 2600; ++i) {
    int x = ArtInt(rng, kWidth);
    int y = 166 + ArtInt(rng, 40);
    int height = 3 + ArtInt(rng, 4) + (y - 166) / 6;
    int lean = ArtInt(rng, 3) - 1;
    for (int k = 0; k < height; ++k) {
      int px = x + (lean * k) / 3, py = y - k;
      if (px < 0 || px >= kWidth || py < 0 || py >= kHeight) continue;
      int shade = std::clamp(4 + (k * 9) / height + (y - 166) / 10 - 1, 0, 15);
      PixelAt(img, px, py) = static_cast<uint8_t>(kTitleMeadow + shade);
    }
  }
  // A scatter of small flowers.
  for (int i = 0; i < 70; ++i) {
    int x = ArtInt(rng, kWidth), y = 160 + ArtInt(rng, 38);
    uint8_t c = ArtInt(rng, 3) == 0 ? 15 : (ArtInt(rng, 2) ? 14 : 13);
    PixelAt(img, x, y) = c;
  }
}

// A few tall blades along the bottom edge, drawn over the bugs' feet.
void PaintForegroundGrass(ArtImage& img) {
  ArtRng rng = MakeArtRng(78);
  for (int i = 0; i < 260; ++i) {
    int x = ArtInt(rng, kWidth), y = 199 - ArtInt(rng, 4);
    int height = 6 + ArtInt(rng, 9);
    int lean = ArtInt(rng, 5) - 2;
    for (int k = 0; k < height; ++k) {
      int px = x + (lean * k) / 6, py = y - k;
      if (px < 0 || px >= kWidth || py < 0) continue;
      int shade = std::clamp(3 + (k * 12) / height, 0, 15);
      PixelAt(img, px, py) = static_cast<uint8_t>(kTitleMeadow + shade);
    }
  }
}

// Draws a bug picture scaled up, with its body (the three shades from
// `bodyBase`) in one of the title's bug colours and a soft shadow below it.
void PaintBug(ArtImage& img, const ArtImage& sprite, int x, int y, int scale, int bug,
              int bodyBase = kBodyDark) {
  for (int r = 0; r < sprite.height * scale; ++r)
    for (int c = 0; c < sprite.width * scale; ++c) {
      uint8_t p = PixelAt(sprite, c / scale, r / scale);
      int tx = x + c + scale, ty = y + r + scale;
      if (p != 0 && tx < kWidth && ty < kHeight && (tx + ty) % 2 == 0)
        PixelAt(img, tx, ty) = static_cast<uint8_t>(kTitleMeadow);
    }
  for (int r = 0; r < sprite.height * scale; ++r)
    for (int c = 0; c < sprite.width * scale; ++c) {
      uint8_t p = PixelAt(sprite, c / scale, r / scale);
      int tx = x + c, ty = y + r;
      if (p == 0 || tx < 0 || ty < 0 || tx >= kWidth || ty >= kHeight) continue;
      if (p >= bodyBase && p < bodyBase + 3)
        p = static_cast<uint8_t>(kTitleBugs + 3 * bug + (p - bodyBase));
      PixelAt(img, tx, ty) = p;
    }
}

void PaintLettering(ArtImage& img, const GridSheet& letters, const std::string& word, int top,
                    int scale) {
  // The ink mask of the whole word.
  int width = 0;
  for (size_t i = 0; i < word.size(); ++i) width += BigLetter(letters, word[i]).width + (i ? 2 : 0);
  const int height = 12;
  ArtImage mask = MakeImage(width * scale, height * scale);
  int cursor = 0;
  for (char c : word) {
    const ArtImage& glyph = BigLetter(letters, c);
    for (int r = 0; r < height * scale; ++r)
      for (int col = 0; col < glyph.width * scale; ++col)
        if (PixelAt(glyph, col / scale, r / scale)) PixelAt(mask, cursor + col, r) = 1;
    cursor += (glyph.width + 2) * scale;
  }
  // Round off the outer corners of each scaled block.
  ArtImage rounded = mask;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (!PixelAt(mask, x, y)) continue;
      auto in = [&](int xx, int yy) {
        return xx >= 0 && yy >= 0 && xx < mask.width && yy < mask.height && PixelAt(mask, xx, yy);
      };
      int empty = !in(x - 1, y) + !in(x + 1, y) + !in(x, y - 1) + !in(x, y + 1);
      if (empty >= 2 && ((!in(x - 1, y) && !in(x, y - 1)) || (!in(x + 1, y) && !in(x, y + 1)) ||
                         (!in(x - 1, y) && !in(x, y + 1)) || (!in(x + 1, y) && !in(x, y - 1))))
        PixelAt(rounded, x, y) = 0;
    }
  mask = rounded;
  const int left = (kWidth - mask.width) / 2;
  auto inMask = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < mask.width && y < mask.height && PixelAt(mask, x, y);
  };
  // Drop shadow, then a two-pixel dark outline, then the gold face.
  for (int y = -4; y < mask.height + 6; ++y)
    for (int x = -4; x < mask.width + 6; ++x) {
      int tx = left + x, ty = top + y;
      if (tx < 0 || ty < 0 || tx >= kWidth || ty >= kHeight) continue;
      if (inMask(x - 4, y - 4) && (tx + ty) % 2 == 0) PixelAt(img, tx, ty) = kTitleShadow;
    }
  for (int y = -2; y < mask.height + 2; ++y)
    for (int x = -2; x < mask.width + 2; ++x) {
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx)
          if (dx * dx + dy * dy <= 5 && inMask(x + dx, y + dy)) near = true;
      if (near) PixelAt(img, left + x, top + y) = kTitleShadow + 1;
    }
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (!inMask(x, y)) continue;
      double t = static_cast<double>(y) / mask.height;
      // A metallic band: bright at the top, a dark seam just below the
      // middle, bright again towards the foot.
      double v = t < 0.5 ? 22.0 - t * 20.0 : 8.0 + (t - 0.5) * 22.0;
      if (!inMask(x - 1, y - 1) || !inMask(x, y - 1))
        v = 23.0;
      else if (!inMask(x + 1, y + 1) || !inMask(x, y + 1))
        v = 4.0;
      int shade = std::clamp(Dithered(v, x, y), 0, 23);
      PixelAt(img, left + x, top + y) = static_cast<uint8_t>(kTitleGold + shade);
    }
}

}  // namespace

ArtImage BuildTitlePicture(const std::string& assetsDir) {
  ArtImage img = MakeImage(kWidth, kHeight);
  PaintSky(img);
  PaintClouds(img);
  PaintSun(img);
  PaintHills(img, 11, 118, 15.0, kTitleFarHills, 16, 0.45);
  PaintHills(img, 12, 142, 11.0, kTitleNearHills, 24, 0.3);
  PaintMeadow(img);

  // The sprites' pale rim serves the small viewport; enlarged in the meadow,
  // with a shadow of their own, the bugs do without it.
  std::vector<ArtImage> sprites = BuildBugSprites(assetsDir);
  for (ArtImage& sprite : sprites)
    for (uint8_t& p : sprite.pixels)
      if (p == kBugRim) p = 0;
  GridSheet logoArt = LoadGridSheet(assetsDir + "/images/logo.txt");
  const ArtImage& beetle = GridImage(logoArt, "logo_beetle", 24, 24);
  // A big blue grazer hurrying away to the left with a red hunter on its
  // heels, an orange forager minding its own business, and two small bugs
  // further off on the hillside.
  PaintBug(img, sprites[8 * 4 + 3], 226, 140, 2, 5);  // herbivore male heading south-east
  PaintBug(img, sprites[8 * 5 + 6], 292, 136, 2, 4);  // abnormal male heading west
  ArtImage fleeing = RotateClockwise(RotateClockwise(RotateClockwise(beetle)));
  PaintBug(img, fleeing, 22, 140, 2, 2, 208);  // the logo's beetle heading west
  GridSheet hunterArt = LoadGridSheet(assetsDir + "/title/carnivore.txt");
  ArtImage hunter = GridImage(hunterArt, "title_carnivore", 24, 24);
  hunter = RotateClockwise(RotateClockwise(RotateClockwise(hunter)));
  PaintBug(img, hunter, 112, 138, 2, 0, 208);         // the big hunter heading west
  PaintBug(img, sprites[8 * 2 + 7], 252, 158, 3, 6);  // omnivore female heading north-west
  PaintForegroundGrass(img);

  GridSheet letters = LoadLetters(assetsDir);
  PaintLettering(img, letters, "LARVIUM", 18, 3);
  const std::string line = "an artificial life simulation";
  int lineX = (kWidth - SmallTextWidth(letters, line)) / 2;
  // A dark rim all round keeps the small letters readable over the clouds.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) DrawSmallText(img, letters, line, lineX + dx, 68 + dy, kTitleShadow);
  DrawSmallText(img, letters, line, lineX, 68, kTitleCream + 7);
  return img;
}
