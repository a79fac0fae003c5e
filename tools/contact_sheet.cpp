/*
 * Paints the gathered fonts, palettes, title picture and image records onto one tall RGB sheet for
 * viewing by eye. The sections are drawn from top to bottom: each takes the y where it starts and
 * returns the y where the next may start, so adding a section means passing y through it. The
 * canvas has a fixed width and gains rows as pixels land below its end. The last y becomes the
 * height of the finished sheet.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace {

// The width never grows: whatever is drawn past the right edge is dropped, so wide rows have to
// fit or wrap.
constexpr int kSheetWidth = 1760;
constexpr int kMargin = 16;
constexpr int kImageScale = 3;

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBackground{48, 52, 60};
constexpr Rgb kLabel{236, 236, 220};
constexpr Rgb kCheckDark{28, 30, 36};
constexpr Rgb kCheckLight{68, 72, 80};

// The file order of the image records, for labels.
struct BankLabel {
  const char* name;
  int count;
};
// Order and counts must match the image records, because DrawRecords only walks a running index.
// The first banks cover records 0..1, 2..3 and 4..6; a wrong count would shift the labels of all
// later banks.
constexpr BankLabel kBankLabels[] = {
    {"LogoImages", 2},   {"PointerImages", 2}, {"FrameImages", 3},
    {"LandTiles", 4},    {"SpareTiles", 4},    {"WaterTiles", 4},
    {"FoodSprites", 64}, {"EdgeWalls", 2},     {"BugSprites", 64},
};

class Canvas {
 public:
  explicit Canvas(int width) : width_(width) {}

  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) Put(xx, yy, c);
  }

  // An indexed image through a 6-bit palette; colour 0 shows as a checker
  // where the image is drawn masked.
  void Image(int x, int y, const ArtImage& image, const ArtPalette& palette, int scale, bool masked,
             uint8_t tint = 0, bool tinted = false) {
    for (int row = 0; row < image.height; ++row) {
      for (int col = 0; col < image.width; ++col) {
        uint8_t p = image.pixels[static_cast<size_t>(row) * image.width + col];
        // Tinting comes before the mask test, so the test sees the tinted value: pixel 66 with
        // tint 190 wraps to 0 and shows as checker when masked.
        if (tinted) p = TintedPixel(p, tint);
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            int px = x + col * scale + dx, py = y + row * scale + dy;
            if (masked && p == 0) {
              // The 4-pixel squares are counted from the sheet's origin, not the image's, so their
              // size does not depend on the scale.
              Put(px, py, ((px / 4 + py / 4) & 1) ? kCheckLight : kCheckDark);
            } else {
              Put(px, py, Expand(palette, p));
            }
          }
        }
      }
    }
  }

  // Text in one of the fonts; returns the x after it.
  int Text(int x, int y, const std::string& text, const FontImage& font, int scale, Rgb c) {
    int advance = FontAdvance(font), height = FontHeight(font);
    // At most 8 columns of a glyph are read, while x still moves by the full advance; a wider
    // advance just leaves blank space.
    int columns = std::min(advance, 8);
    for (unsigned char ch : text) {
      for (int row = 0; row < height; ++row)
        for (int col = 0; col < columns; ++col)
          if (GlyphPixel(font, ch, col, row))
            Fill(x + col * scale, y + row * scale, scale, scale, c);
      x += advance * scale;
    }
    return x;
  }

  int height() const { return static_cast<int>(rgb_.size() / 3 / width_); }

  SheetImage Finish(int height) {
    // Pads with background if the last section ended in empty space; the copy below then drops any
    // rows past the requested height.
    Grow(height);
    SheetImage out;
    out.width = width_;
    out.height = height;
    out.rgb.assign(rgb_.begin(), rgb_.begin() + static_cast<size_t>(height) * width_ * 3);
    return out;
  }

 private:
  static Rgb Expand(const ArtPalette& palette, uint8_t index) {
    // Stretches 0..63 to 0..255 with whole-number division: 63 gives 255, 21 gives 85 and 32 gives
    // 129.
    auto up = [](uint8_t v) { return static_cast<uint8_t>((v & 63) * 255 / 63); };
    return {up(palette[index * 3]), up(palette[index * 3 + 1]), up(palette[index * 3 + 2])};
  }

  // Only ever lengthens the buffer, in whole background pixels; existing rows stay valid because
  // the width is fixed.
  void Grow(int rows) {
    size_t need = static_cast<size_t>(rows) * width_ * 3;
    while (rgb_.size() < need) {
      rgb_.push_back(kBackground.r);
      rgb_.push_back(kBackground.g);
      rgb_.push_back(kBackground.b);
    }
  }

  void Put(int x, int y, Rgb c) {
    if (x < 0 || x >= width_ || y < 0) return;
    // Must run before the index is used, as row y may not exist yet. Left, right and top are
    // clipped above; downwards there is no limit.
    Grow(y + 1);
    size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
    rgb_[at] = c.r;
    rgb_[at + 1] = c.g;
    rgb_[at + 2] = c.b;
  }

  int width_;
  std::vector<uint8_t> rgb_;
};

// Sample lines laid out as the screens use each font.
const char* const kFontSamples[kFontFiles][2] = {
    {"Energy: 1234  Age: 00:12:34  Action: Foraging",
     "The quick brown fox jumps over the lazy dog? (Y/N) [0-9] {#$%&*+-/<=>@}"},
    {"Larvium v1.13 - an artificial-life simulation",
     "the quick brown fox jumps over the lazy dog 0123456789"},
    {"Pop: H:0000 C:0000 O:0000 A:0000", "Idle: 1234  Max: 4000  +  -  0123456789 ABCXYZ"},
    {"Simulation Running", "Tracking  Quit & Save? (Y/N)"},
};

int DrawFonts(Canvas& canvas, const DataSet& data, int y) {
  const FontImage& labelFont = data.fonts[0];
  for (int n = 0; n < kFontFiles; ++n) {
    const FontImage& font = data.fonts[n];
    std::string label = "FONT" + std::to_string(n + 1) + ".FNT  advance " +
                        std::to_string(FontAdvance(font)) + ", height " +
                        std::to_string(FontHeight(font));
    canvas.Text(kMargin, y, label, labelFont, 2, kLabel);
    y += 2 * FontHeight(labelFont) + 8;
    int scale = 3, lineHeight = (FontHeight(font) + 2) * scale;
    // Rows start at 32, 64 and 96; the last stops at 126, so it holds 31 characters.
    for (int first = 32; first < 127; first += 32) {
      std::string line;
      for (int c = first; c < std::min(first + 32, 127); ++c) line += static_cast<char>(c);
      // Each character cell on a faint box, so the advance can be judged.
      for (size_t k = 0; k < line.size(); ++k) {
        // The pitch is the scaled advance plus a 6-pixel gap: with an advance of 8, cells start 30
        // pixels apart.
        int cx = kMargin + static_cast<int>(k) * (FontAdvance(font) * scale + 6);
        canvas.Fill(cx, y, FontAdvance(font) * scale, FontHeight(font) * scale, kCheckDark);
        canvas.Text(cx, y, std::string(1, line[k]), font, scale, kLabel);
      }
      y += lineHeight + 4;
    }
    for (const char* sample : kFontSamples[n]) {
      canvas.Text(kMargin, y, sample, font, scale, kLabel);
      y += lineHeight;
    }
    y += 12;
  }
  return y;
}

// A 320 x 200 screen at the sheet's scale with texts at the spacing the
// screens use: a title, statistics lines 7 pixels apart in font 3, help lines
// 9 pixels apart in font 1 and the about box's small lines in font 2.
int DrawScreenMock(Canvas& canvas, const DataSet& data, int y) {
  const int scale = kImageScale, x0 = kMargin;
  canvas.Text(x0, y, "Texts at their screen spacing (320 x 200 at 3x)", data.fonts[0], 2, kLabel);
  y += 24;
  canvas.Fill(x0, y, kTitleWidth * scale, kTitleHeight * scale, Rgb{0, 0, 0});
  // Takes screen coordinates and a font number counted from 1, as in the file names. Row 24 lands
  // 72 sheet pixels below the box's top.
  auto line = [&](int x, int row, const std::string& text, int font, Rgb c) {
    canvas.Text(x0 + x * scale, y + row * scale, text, data.fonts[font - 1], scale, c);
  };
  constexpr Rgb kGreen{85, 255, 85}, kWhite{255, 255, 255}, kYellow{255, 255, 85};
  line(92, 4, "Simulation Running", 4, kYellow);
  const char* stats[] = {"Pop: H:0123 C:0045 O:0067 A:0008", "Max: 4000  Idle: 0010",
                         "Tick: 0001234  Time: 00:01:08", "Life: H:12 C:08 O:10 A:04"};
  for (int i = 0; i < 4; ++i) line(176, 24 + 7 * i, stats[i], 3, kGreen);
  const char* help[] = {"F1  Help            G  Graphics on/off",
                        "F2  About           T  Timing control", "F3  Free memory     M  Map mode",
                        "F4  Configuration   Q  Quit & Save"};
  for (int i = 0; i < 4; ++i) line(8, 60 + 9 * i, help[i], 1, kWhite);
  line(8, 104, "Energy: 1234", 1, kGreen);
  line(8, 116, "Larvium v1.13  an artificial-life simulation", 2, kWhite);
  line(8, 123, "written for 320 x 200 in 256 colours", 2, kWhite);
  line(8, 140, "0 1 2 3 4 5 6 7 8 9 10 +  -", 3, kWhite);
  return y + kTitleHeight * scale + 24;
}

int DrawPalettes(Canvas& canvas, const DataSet& data, int y) {
  const FontImage& labelFont = data.fonts[0];
  const ArtPalette* palettes[] = {&data.defaultPalette, &data.titlePalette};
  const char* names[] = {"DEFAULT.PAL", "KESTA.PAL"};
  constexpr int kSwatch = 16;
  for (int k = 0; k < 2; ++k) {
    // Each block is 256 pixels wide plus a 48-pixel gap, so the palettes start at x 16 and 320 and
    // the title picture at 624.
    int x = kMargin + k * (16 * kSwatch + 48);
    canvas.Text(x, y, names[k], labelFont, 2, kLabel);
    ArtImage swatches;
    swatches.width = 16;
    swatches.height = 16;
    // Pixel i holds the value i, so drawing this image shows the palette itself: entry 35 sits in
    // row 2, column 3.
    for (int i = 0; i < 256; ++i) swatches.pixels.push_back(static_cast<uint8_t>(i));
    canvas.Image(x, y + 24, swatches, *palettes[k], kSwatch, false);
  }
  // The title picture beside the swatches, at twice its size.
  int titleX = kMargin + 2 * (16 * kSwatch + 48);
  canvas.Text(titleX, y, "KESTA.IMG", labelFont, 2, kLabel);
  canvas.Image(titleX, y + 24, data.title, data.titlePalette, 2, false);
  // The taller of the swatches and the doubled title picture decides where the next section
  // starts.
  return y + 24 + std::max(16 * kSwatch, 2 * kTitleHeight) + 24;
}

int DrawRecords(Canvas& canvas, const DataSet& data, int y) {
  const FontImage& labelFont = data.fonts[0];
  // Runs on across the banks and is never reset, which ties each label to its records.
  size_t record = 0;
  for (const BankLabel& bank : kBankLabels) {
    canvas.Text(kMargin, y,
                std::string(bank.name) + "  (records " + std::to_string(record) + "..." +
                    std::to_string(record + bank.count - 1) + ")",
                labelFont, 2, kLabel);
    y += 24;
    int x = kMargin, shelf = 0;
    for (int i = 0; i < bank.count && record < data.records.size(); ++i, ++record) {
      const ArtImage& image = data.records[record];
      int w = image.width * kImageScale, h = image.height * kImageScale;
      // Starts a new shelf once the image would cross the right margin. The second test keeps an
      // image wider than the sheet from leaving an empty shelf before it.
      if (x + w > kSheetWidth - kMargin && x > kMargin) {
        x = kMargin;
        y += shelf + 8;
        shelf = 0;
      }
      // Opaque pictures show colour 0 as black; the rest show it as a checker.
      bool masked = record != 0;
      canvas.Image(x, y, image, data.defaultPalette, kImageScale, masked);
      x += w + 8;
      // The tallest image so far sets the shelf's height, so the next shelf clears them all.
      shelf = std::max(shelf, h);
    }
    y += shelf + 20;
  }
  return y;
}

int DrawBugTints(Canvas& canvas, const DataSet& data, int y) {
  const FontImage& labelFont = data.fonts[0];
  canvas.Text(kMargin, y,
              "Bug sprites in all 64 colour codes (one row per set, heading 0..7 cycling)",
              labelFont, 2, kLabel);
  y += 24;
  // The bug sprites are the last 64 records, eight headings for each of eight sets. Set 2 with
  // code 13 gives heading 5, at firstBug + 21.
  const size_t firstBug = kImageFileRecords - 64;
  for (int set = 0; set < 8; ++set) {
    for (int code = 0; code < 64; ++code) {
      size_t record = firstBug + 8 * set + code % 8;
      // A short record list leaves a gap here instead of reading past its end.
      if (record >= data.records.size()) continue;
      const ArtImage& sprite = data.records[record];
      canvas.Image(kMargin + code * 2 * (sprite.width + 1), y, sprite, data.defaultPalette, 2, true,
                   BugTint(code), true);
    }
    y += 2 * 13 + 4;
  }
  return y + 16;
}

}  // namespace

// Neighbouring codes lie 3 apart, so a run of three shades does not overlap the next code's. Code
// 0 gives 67; code 63 reaches 256 and wraps to 0, leaving the sprite's own colours.
uint8_t BugTint(int colourCode) {
  return static_cast<uint8_t>((3 * colourCode + 67) & 0xFF);
}

// Values below 64 keep their colour, including 0, which marks see-through pixels. The rest wrap
// within a byte: 200 with tint 67 becomes 11.
uint8_t TintedPixel(uint8_t pixel, uint8_t tint) {
  return pixel >= 64 ? static_cast<uint8_t>((pixel + tint) & 0xFF) : pixel;
}

SheetImage ComposeContactSheet(const DataSet& data) {
  Canvas canvas(kSheetWidth);
  int y = kMargin;
  y = DrawFonts(canvas, data, y);
  y = DrawScreenMock(canvas, data, y);
  y = DrawPalettes(canvas, data, y);
  y = DrawRecords(canvas, data, y);
  y = DrawBugTints(canvas, data, y);
  return canvas.Finish(y);
}
