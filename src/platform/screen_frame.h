// One presented frame: the 8-bit screen through the colour registers, with the
// mouse driver's pointer drawn over it.
//
// The pointer is drawn into the frame only, never into the program's screen
// memory, just as the driver restored what it covered on the real display.
#pragma once

#include <cstdint>

#include "platform/mouse_driver.h"

// A colour register component (0..63) on the 0..255 scale; 63 is full 255.
inline uint8_t ExpandComponent(uint8_t six) {
  six &= 63;
  return static_cast<uint8_t>((six << 2) | (six >> 4));
}

// Fills 320x200 pixels of 0xAARRGGBB (alpha opaque) from the first 64000 bytes
// of screen and the 768 colour registers.
void ConvertScreen(const uint8_t* screen, const uint8_t* colourRegisters, uint32_t* frame);

// Draws the driver pointer into the frame while it is shown: each pixel of
// the 16x16 cell is ANDed with the screen mask and XORed with the cursor mask
// (all colour bits at once), so 1/0 keeps the picture, 0/0 is black, 0/1 is
// white and 1/1 inverts.  The hot spot is placed at the pointer position
// (driver x halved); the cell is clipped at the edges of the screen.
void DrawDriverPointer(const MouseDriver& mouse, uint32_t* frame);
