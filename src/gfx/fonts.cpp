// Bitmap-font text.  A font block is the font resource's bytes: charWidth and
// charHeight as 16-bit little-endian values at 0 and 2, 256 glyphs of 16 row
// bytes from 16 on (bit 7 the leftmost pixel).  The cell offsets wrap inside
// the 64 KiB target like every other drawing offset.
#include "gfx/fonts.h"

#include "gfx/byte_order.h"
#include "gfx/graphics_lib.h"

namespace {

constexpr int kGlyphsAt = 16;
constexpr uint32_t kMask = kScreenBytes - 1;

const FontBlock* SlotFont(int slot) {
  if (slot < 1 || slot > kFontSlotCount) return nullptr;
  return Gfx.FontSlots[slot];
}

int16_t ReadInt16(const FontBlock& font, int at) {
  return static_cast<int16_t>(ReadLE16(&font[at]));
}

uint8_t* TargetMem() {
  return Gfx.TextTarget == TextBuffer::kBack ? Gfx.BackBuffer : ScreenMem();
}

void BarUnderText(int x, int y, std::string_view text, int background, int font) {
  const int w = FontCharWidth(font);
  const int h = FontCharHeight(font);
  SetColor(background);
  SetFillStyle(1, background);
  Bar(x, y, x + static_cast<int>(text.size()) * w - 1, y + h);
}

}  // namespace

int FontCharWidth(int slot) {
  const FontBlock* font = SlotFont(slot);
  return font ? ReadInt16(*font, 0) : 0;
}

int FontCharHeight(int slot) {
  const FontBlock* font = SlotFont(slot);
  return font ? ReadInt16(*font, 2) : 0;
}

void InitFonts() {
  for (auto& slot : Gfx.FontSlots) slot = nullptr;
  Gfx.FontCount = 0;
  Gfx.CurrentFont = 0;
  Gfx.TextTarget = TextBuffer::kScreen;
}

void SelectFont(int slot) {
  // An unknown or empty slot keeps the font selected before.
  if (slot >= 1 && slot <= Gfx.FontCount && SlotFont(slot) != nullptr) {
    Gfx.CurrentFont = static_cast<int16_t>(slot);
  }
}

void SetTextTarget(TextBuffer target) {
  Gfx.TextTarget = target;
}

void DrawText(int x, int y, std::string_view text, int colour) {
  const FontBlock* font = SlotFont(Gfx.CurrentFont);
  if (font == nullptr || text.empty()) return;
  const int w = ReadInt16(*font, 0);
  const int h = ReadInt16(*font, 2);
  // A font with sizes no glyph table can hold draws nothing.
  if (w < 1 || h < 1 || h > 16) return;
  uint8_t* target = TargetMem();
  if (target == nullptr) return;
  const int columns = w < 8 ? w : 8;
  const uint8_t ink = static_cast<uint8_t>(colour);
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t c = static_cast<uint8_t>(text[k]);
    const uint8_t* glyph = font->data() + kGlyphsAt + 16 * c;
    const uint32_t origin =
        static_cast<uint32_t>(x + static_cast<int>(k) * w + kScreenWidth * y) & kMask;
    for (int r = 0; r < h; ++r) {
      const uint8_t bits = glyph[r];
      if (bits == 0) continue;
      const uint32_t row = origin + static_cast<uint32_t>(kScreenWidth * r);
      for (int j = 0; j < columns; ++j) {
        if (bits & (0x80 >> j)) target[(row + j) & kMask] = ink;
      }
    }
  }
}

void TextScreen(int x, int y, std::string_view text, int colour, int font) {
  SetTextTarget(TextBuffer::kScreen);
  SelectFont(font);
  DrawText(x, y, text, colour);
}

void TextBack(int x, int y, std::string_view text, int colour, int font) {
  SetTextTarget(TextBuffer::kBack);
  SelectFont(font);
  DrawText(x, y, text, colour);
}

void TextScreenOnBlack(int x, int y, std::string_view text, int colour, int font) {
  BarUnderText(x, y, text, 0, font);
  TextScreen(x, y, text, colour, font);
}

void TextScreenOnColour(int x, int y, std::string_view text, int colour, int background, int font) {
  BarUnderText(x, y, text, background, font);
  TextScreen(x, y, text, colour, font);
}
