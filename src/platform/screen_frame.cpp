/*
 * Builds a frame in two steps that must run in this order: ConvertScreen overwrites every pixel,
 * then DrawDriverPointer combines its masks with the pixels it finds there.
 */
#include "platform/screen_frame.h"

#include "platform/platform.h"

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;
}  // namespace

void ConvertScreen(const uint8_t* screen, const uint8_t* colourRegisters, uint32_t* frame) {
  // The 256 colours are packed once, so each of the 64000 pixels costs one lookup.
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = colourRegisters + 3 * i;
    colours[i] = kOpaque | (uint32_t{ExpandComponent(rgb[0])} << 16) |
                 (uint32_t{ExpandComponent(rgb[1])} << 8) | ExpandComponent(rgb[2]);
  }
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) frame[i] = colours[screen[i]];
}

void DrawDriverPointer(const MouseDriver& mouse, uint32_t* frame) {
  if (!mouse.Visible()) return;
  int buttons = 0, driverX = 0, driverY = 0;
  mouse.Read(&buttons, &driverX, &driverY);
  // May be negative near the edges, hence the clipping below; driver x 639 halves to 319.
  const int left = driverX / 2 - mouse.hotX();
  const int top = driverY - mouse.hotY();
  const uint16_t* screenMask = mouse.screenMask();
  const uint16_t* cursorMask = mouse.cursorMask();
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int col = 0; col < 16; ++col) {
      const int x = left + col;
      if (x < 0 || x >= kScreenWidth) continue;
      // The top bit is the leftmost column.
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
      uint32_t& pixel = frame[y * kScreenWidth + x];
      uint32_t colour = pixel & kColourBits;
      // The AND comes before the XOR: reversed, a 0/1 pixel would end black, not white.
      if (!(screenMask[row] & bit)) colour = 0;
      if (cursorMask[row] & bit) colour ^= kColourBits;
      pixel = kOpaque | colour;
    }
  }
}
