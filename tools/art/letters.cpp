/*
 * Measures and draws text by looking up one glyph per character in a loaded sheet. Spaces have no
 * glyph and are handled before the lookup.
 */
#include "art/letters.h"

namespace {
constexpr int kSpaceWidth = 3;

const ArtImage& SmallLetter(const GridSheet& letters, char c) {
  return GridImage(letters, std::string("small_") + c, 0, 7);
}
}  // namespace

GridSheet LoadLetters(const std::string& assetsDir) {
  return LoadGridSheet(assetsDir + "/title/letters.txt");
}

// The gap goes before every character but the first, spaces included: two 5-pixel letters around a
// space give 5 + 1 + 3 + 1 + 5 = 15, matching the steps DrawSmallText takes.
int SmallTextWidth(const GridSheet& letters, const std::string& text) {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0) width += 1;
    width += text[i] == ' ' ? kSpaceWidth : SmallLetter(letters, text[i]).width;
  }
  return width;
}

void DrawSmallText(ArtImage& dst, const GridSheet& letters, const std::string& text, int x, int y,
                   uint8_t colour, int scale) {
  for (char c : text) {
    if (c == ' ') {
      x += (kSpaceWidth + 1) * scale;
      continue;
    }
    const ArtImage& glyph = SmallLetter(letters, c);
    for (int r = 0; r < glyph.height * scale; ++r)
      for (int col = 0; col < glyph.width * scale; ++col) {
        // Dividing by the scale repeats glyph pixels: at scale 2, columns 0 and 1 both read glyph
        // column 0.
        int tx = x + col, ty = y + r;
        if (PixelAt(glyph, col / scale, r / scale) != 0 && tx >= 0 && ty >= 0 && tx < dst.width &&
            ty < dst.height)
          PixelAt(dst, tx, ty) = colour;
      }
    x += (glyph.width + 1) * scale;
  }
}

const ArtImage& BigLetter(const GridSheet& letters, char letter) {
  return GridImage(letters, std::string("big_") + letter, 0, 12);
}
