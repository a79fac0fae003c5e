// The graphics subsystem's state in one place: the back buffer, the three
// palettes, the font slots and the graphics library's current colours.
// ResetGfxState gives every field its start-up value (start-up and tests).
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

using Palette = std::array<uint8_t, kPaletteBytes>;  // 256 x (red, green, blue), 0..63
using FontBlock = std::array<uint8_t, 4112>;         // exactly the font resource's bytes

constexpr int kFontSlotCount = 128;  // slots 1..128

enum class TextBuffer { kScreen, kBack };

struct GfxState {
  uint8_t* BackBuffer = nullptr;  // 65536 bytes, allocated by StartBackBuffer
  Palette WorkingPalette = {};
  Palette DefaultPalette = {};
  Palette FadeTarget = {};
  FontBlock* FontSlots[kFontSlotCount + 1] = {};  // [1..128]; not owned
  int16_t FontCount = 0;
  int16_t CurrentFont = 0;
  TextBuffer TextTarget = TextBuffer::kScreen;
  // Graphics library settings.
  uint8_t LineColour = 15;
  uint8_t FillColour = 15;
  bool PointerHidden = false;
};

extern GfxState Gfx;

// Start-up values; keeps (and clears) an allocated BackBuffer.
void ResetGfxState();

// The visible screen memory of the active platform (65536 bytes).
inline uint8_t* ScreenMem() {
  return Plat().screen;
}
