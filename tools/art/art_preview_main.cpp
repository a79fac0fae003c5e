// larvium_art_preview ASSETS_DIR OUT_DIR: writes PNGs of every palette,
// picture, tile and sprite, a mock viewport and the sprite sets in several
// tints, for looking at the art the way a user sees it.
#include <cstdio>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/art_check.h"
#include "art/bug_sprites.h"
#include "art/pixel_grid.h"
#include "platform/png_writer.h"

namespace {

struct Canvas {
  int width, height;
  std::vector<uint8_t> rgb;
};

Canvas MakeCanvas(int width, int height, int r, int g, int b) {
  Canvas c{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (size_t i = 0; i < c.rgb.size(); i += 3) {
    c.rgb[i] = static_cast<uint8_t>(r);
    c.rgb[i + 1] = static_cast<uint8_t>(g);
    c.rgb[i + 2] = static_cast<uint8_t>(b);
  }
  return c;
}

uint8_t Expand(uint8_t six) {
  return static_cast<uint8_t>((six << 2) | (six >> 4));
}

void PutColour(Canvas& c, int x, int y, const ArtPalette& pal, uint8_t index) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  size_t at = (static_cast<size_t>(y) * c.width + x) * 3;
  for (int k = 0; k < 3; ++k) c.rgb[at + k] = Expand(pal[index * 3 + k]);
}

void DrawIndexed(Canvas& c, const ArtImage& img, const ArtPalette& pal, int x, int y, int scale,
                 bool masked) {
  for (int r = 0; r < img.height * scale; ++r)
    for (int col = 0; col < img.width * scale; ++col) {
      uint8_t p = PixelAt(img, col / scale, r / scale);
      if (masked && p == 0) continue;
      PutColour(c, x + col, y + r, pal, p);
    }
}

bool Save(const std::string& path, const Canvas& c) {
  std::string error;
  if (!WriteRgbPng(path, c.rgb, c.width, c.height, &error)) {
    std::fprintf(stderr, "larvium_art_preview: %s\n", error.c_str());
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// An indexed 8-bit frame with the blitter's pixel rules, for the mock viewport.
struct Frame {
  ArtImage img;
  void Offset(const ArtImage& src, int x, int y, int offset) { Draw(src, x, y, 0, offset); }
  void Masked(const ArtImage& src, int x, int y) { Draw(src, x, y, 1, 0); }
  void Sprite(const ArtImage& src, int x, int y, int tint) { Draw(src, x, y, 2, tint); }
  void Draw(const ArtImage& src, int x, int y, int rule, int value) {
    for (int r = 0; r < src.height; ++r)
      for (int c = 0; c < src.width; ++c) {
        int p = PixelAt(src, c, r);
        if (p == 0) continue;
        if (rule == 0) p = (p + value) % 256;
        if (rule == 2 && p >= 64) p = (p + value) % 256;
        if (p == 0 && rule == 2) continue;
        int tx = x + c, ty = y + r;
        if (tx >= 0 && ty >= 0 && tx < img.width && ty < img.height)
          PixelAt(img, tx, ty) = static_cast<uint8_t>(p);
      }
  }
};

// Record indices of the banks.
constexpr int kLand = 7, kWater = 15, kFood = 19, kWalls = 83, kBugs = 85;

ArtImage MockViewport(const std::vector<ArtImage>& rec) {
  Frame f{MakeImage(164, 164)};
  // Terrain levels of a 7 x 7 patch at the world's top-left corner: a lake
  // in one corner and ground rising to the far side.
  const int levels[7][7] = {{1, 2, 3, 4, 6, 8, 9},  {1, 2, 3, 5, 7, 9, 10}, {0, 1, 2, 4, 6, 9, 11},
                            {0, 0, 1, 3, 5, 8, 12}, {0, 0, 1, 2, 4, 7, 13}, {0, 1, 2, 3, 5, 9, 14},
                            {1, 2, 3, 4, 6, 10, 15}};
  const int food[7][7] = {{15, 12, 9, 6, 3, 1, 0},  {14, 15, 11, 8, 4, 2, 0},
                          {0, 13, 15, 10, 7, 3, 1}, {0, 0, 12, 14, 9, 5, 2},
                          {0, 0, 10, 13, 11, 6, 3}, {0, 8, 11, 12, 8, 4, 0},
                          {6, 9, 10, 7, 5, 2, 0}};
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      int sx = 32 * i, sy = 32 * j;  // the world's top-left corner
      int level = levels[j][i];
      int variant = (i * 7 + j * 3 + level) % 4;
      if (level > 0) {
        f.Offset(rec[kLand + variant], sx, sy, level);
        if (food[j][i] > 0 || (i + j) % 3 == 0)
          f.Masked(rec[kFood + 16 * variant + food[j][i]], sx, sy);
      } else {
        f.Masked(rec[kWater], sx, sy);
      }
      if (i == 0) f.Masked(rec[kWalls + 1], sx, sy);
      if (j == 0) f.Masked(rec[kWalls], sx, sy);
    }
  // Bugs: every set once, in the three hatch colours and a few mixed ones.
  const int codes[] = {48, 12, 3, 0, 63, 42, 21, 36, 9, 51, 15, 60, 33, 6, 24, 57};
  for (int k = 0; k < 16; ++k) {
    int set = k % 8, heading = (k * 3) % 8;
    int x = 20 + (k % 5) * 30 + (k / 5) * 6, y = 22 + (k / 5) * 34 + (k % 2) * 9;
    f.Sprite(rec[kBugs + 8 * set + heading], x, y, (3 * codes[k] + 67) % 256);
  }
  f.Masked(rec[4 + 2], 0, 0);
  f.Masked(rec[2], 120, 100);
  return f.img;
}

// The main screen as the program lays it out: the framed viewport on the
// left, the tracking-off panel on the right, the locator below.
ArtImage MockMainScreen(const std::vector<ArtImage>& rec) {
  Frame f{MakeImage(320, 200, 7)};
  auto fill = [&](int x1, int y1, int x2, int y2, uint8_t c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) PixelAt(f.img, x, y) = c;
  };
  for (int i = 0; i < 4; ++i) {
    int a = i, b = 171 - i;
    fill(a, a, b, a, 28);
    fill(a, a, a, b, 26);
    fill(b, a, b, b, 24);
    fill(a, b, b, b, 22);
  }
  f.Masked(MockViewport(rec), 4, 4);
  fill(144, 180, 168, 197, 33);
  PixelAt(f.img, 150, 184) = 15;
  fill(179, 6, 314, 194, 0);
  f.Masked(rec[1], 227, 31);
  f.Masked(rec[1], 227, 141);
  return f.img;
}

// The graphics-off screen and the about box, where the small logo is shown.
ArtImage MockLogoScreens(const std::vector<ArtImage>& rec) {
  Frame f{MakeImage(320, 400, 0)};
  BlitMasked(f.img, rec[0], 122, 77);
  for (int y = 250; y <= 325; ++y)
    for (int x = 20; x <= 300; ++x) PixelAt(f.img, x, y) = 7;
  BlitMasked(f.img, rec[0], 27, 257);
  return f.img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: larvium_art_preview ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  const std::string assets = argv[1], out = argv[2];
  try {
    ArtPalette pal = BuildDefaultPalette();
    ArtPalette titlePal = BuildTitlePalette(assets);
    ArtImage title = BuildTitlePicture(assets);
    std::vector<ArtImage> rec = BuildImageRecords(assets);
    std::string problem = CheckImageRecords(rec);
    if (!problem.empty()) {
      std::fprintf(stderr, "larvium_art_preview: %s\n", problem.c_str());
      return 1;
    }
    // The data files must come out the same on every run.
    if (!SameImages(BuildImageRecords(assets), rec) ||
        !SameImage(BuildTitlePicture(assets), title) || BuildTitlePalette(assets) != titlePal ||
        BuildDefaultPalette() != pal) {
      std::fprintf(stderr, "larvium_art_preview: a second build of the art differs\n");
      return 1;
    }
    bool ok = true;

    Canvas t = MakeCanvas(640, 400, 0, 0, 0);
    DrawIndexed(t, title, titlePal, 0, 0, 2, false);
    ok &= Save(out + "/title.png", t);

    Canvas swatches = MakeCanvas(16 * 20, 2 * 16 * 20, 0, 0, 0);
    for (int i = 0; i < 256; ++i) {
      ArtImage sw = MakeImage(18, 18, static_cast<uint8_t>(i));
      DrawIndexed(swatches, sw, pal, (i % 16) * 20, (i / 16) * 20, 1, false);
      DrawIndexed(swatches, sw, titlePal, (i % 16) * 20, 320 + (i / 16) * 20, 1, false);
    }
    ok &= Save(out + "/palettes.png", swatches);

    // Every record at 3x on a mid grey, in rows of the banks.
    Canvas sheet = MakeCanvas(1200, 2150, 60, 60, 70);
    int x = 4, y = 4, rowHeight = 0;
    for (size_t i = 0; i < rec.size(); ++i) {
      bool newBank =
          i == 2 || i == 4 || i == 7 || i == 11 || i == 15 || i == 19 || i == 83 || i == 85;
      if (newBank || x + rec[i].width * 3 > 1196 || (i >= 85 && (i - 85) % 8 == 0)) {
        x = 4;
        y += rowHeight + 6;
        rowHeight = 0;
      }
      DrawIndexed(sheet, rec[i], pal, x, y, 3, true);
      x += rec[i].width * 3 + 6;
      rowHeight = std::max(rowHeight, rec[i].height * 3);
    }
    ok &= Save(out + "/images.png", sheet);

    Canvas view = MakeCanvas(328, 328, 0, 0, 0);
    DrawIndexed(view, MockViewport(rec), pal, 0, 0, 2, false);
    ok &= Save(out + "/viewport.png", view);
    Canvas screen = MakeCanvas(640, 400, 0, 0, 0);
    DrawIndexed(screen, MockMainScreen(rec), pal, 0, 0, 2, false);
    ok &= Save(out + "/main_screen.png", screen);
    Canvas logos = MakeCanvas(640, 800, 0, 0, 0);
    DrawIndexed(logos, MockLogoScreens(rec), pal, 0, 0, 2, false);
    ok &= Save(out + "/logo_screens.png", logos);
    // Land of one level in mixed variants, to see that the tiles join.
    for (int level : {3, 12}) {
      Frame land{MakeImage(192, 192)};
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
          land.Offset(rec[kLand + (i * 5 + j * 3 + i * j) % 4], 32 * i, 32 * j, level);
      Canvas landCanvas = MakeCanvas(576, 576, 0, 0, 0);
      DrawIndexed(landCanvas, land.img, pal, 0, 0, 3, false);
      ok &= Save(out + "/land_level" + std::to_string(level) + ".png", landCanvas);
    }
    // The sprite test pages: one set's heading 0 in all 64 colours, on black
    // and on mid earth.
    Frame colours{MakeImage(320, 136, 0)};
    for (int p = 0; p < 64; ++p) {
      int px = 2 + 16 * (p % 16), py = 2 + 16 * (p / 16);
      colours.Sprite(rec[kBugs + 8 * (p % 8)], px, py, (3 * p + 67) % 256);
      for (int yy = 68 + py; yy < 68 + py + 14; ++yy)
        for (int xx = px - 1; xx < px + 13; ++xx) PixelAt(colours.img, xx, yy) = 42;
      colours.Sprite(rec[kBugs + 8 * (p % 8)], px, 68 + py, (3 * p + 67) % 256);
    }
    Canvas colourCanvas = MakeCanvas(960, 408, 0, 0, 0);
    DrawIndexed(colourCanvas, colours.img, pal, 0, 0, 3, false);
    ok &= Save(out + "/bug_colours.png", colourCanvas);
    Canvas view4 = MakeCanvas(656, 656, 0, 0, 0);
    DrawIndexed(view4, MockViewport(rec), pal, 0, 0, 4, false);
    ok &= Save(out + "/viewport_4x.png", view4);

    // Sprite sets (rows) x headings (columns) in six tints, on earth at two
    // levels, at 4x.
    const int codes[6] = {48, 12, 3, 0, 42, 63};
    Canvas sprites = MakeCanvas(6 * (8 * 52 + 8), 8 * 52 * 2 + 8, 0, 0, 0);
    for (int half = 0; half < 2; ++half)
      for (int k = 0; k < 6; ++k)
        for (int set = 0; set < 8; ++set)
          for (int heading = 0; heading < 8; ++heading) {
            ArtImage cell = MakeImage(13, 13, static_cast<uint8_t>(half == 0 ? 42 : 55));
            ArtImage tinted =
                TintedSprite(rec[kBugs + 8 * set + heading], (3 * codes[k] + 67) % 256);
            BlitMasked(cell, tinted, 0, 0);
            DrawIndexed(sprites, cell, pal, k * (8 * 52 + 8) + heading * 52,
                        half * (8 * 52 + 8) + set * 52, 4, false);
          }
    ok &= Save(out + "/sprites.png", sprites);

    // The same at 8x in one colour, to judge the pixels.
    Canvas zoom = MakeCanvas(8 * 104, 8 * 104, 0, 0, 0);
    for (int set = 0; set < 8; ++set)
      for (int heading = 0; heading < 8; ++heading) {
        ArtImage cell = MakeImage(13, 13, 44);
        BlitMasked(cell, TintedSprite(rec[kBugs + 8 * set + heading], (3 * 48 + 67) % 256), 0, 0);
        DrawIndexed(zoom, cell, pal, heading * 104, set * 104, 8, false);
      }
    ok &= Save(out + "/sprites_zoom.png", zoom);
    return ok ? 0 : 1;
  } catch (const ArtError& e) {
    std::fprintf(stderr, "larvium_art_preview: %s\n", e.what());
    return 1;
  }
}
