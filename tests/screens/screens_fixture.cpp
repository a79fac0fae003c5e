/*
 * Puts the shared drawing and world state into a known condition and reads back what the drawing
 * code left on the headless platform. SetUp resets that state, then fills in fonts, palette,
 * images and a plain land map. A test adjusts it through AddBug and SetLevel, draws, and decodes
 * the result with TextAt and Register.
 */
#include "screens_fixture.h"

#include "files/resources.h"
#include "gfx/fonts.h"
#include "program/shell_state.h"
#include "sim/simulation.h"

namespace {

ImageRec Filled(int w, int h, int value) {
  ImageRec image;
  image.lastX = static_cast<uint16_t>(w - 1);
  image.lastY = static_cast<uint16_t>(h - 1);
  image.pixels.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(value));
  return image;
}

void SetPixel(ImageRec* image, int x, int y, int value) {
  image->pixels[static_cast<size_t>(x + y * image->width())] = static_cast<uint8_t>(value);
}

void BuildImages() {
  ResetImageBanks();
  Images.LogoImages[0] = Filled(4, 4, 3);
  Images.LogoImages[1] = Filled(4, 4, 4);
  SetPixel(&Images.LogoImages[1], 0, 0, 0);
  Images.PointerImages[0] = Filled(1, 1, 0);
  Images.PointerImages[1] = Filled(1, 1, 0);
  for (auto& frame : Images.FrameImages) frame = Filled(1, 1, 0);
  // As large as the viewport window, so its one marked pixel lands at screen (167, 167) when the
  // window starts at (4, 4).
  Images.FrameImages[2] = Filled(164, 164, 0);
  SetPixel(&Images.FrameImages[2], 163, 163, kOverlayMark);
  for (int v = 0; v < 4; ++v) {
    Images.LandTiles[v] = Filled(32, 32, kLandBase + v);
    Images.SpareTiles[v] = Filled(32, 32, 0);
    Images.WaterTiles[v] = Filled(32, 32, kWaterPixel);
  }
  for (int k = 0; k < 64; ++k) {
    Images.FoodSprites[k] = Filled(32, 32, 0);
    SetPixel(&Images.FoodSprites[k], 16, 16, kFoodMarkBase + k);
  }
  Images.EdgeWalls[0] = Filled(32, 4, kWallHPixel);
  Images.EdgeWalls[1] = Filled(4, 32, kWallVPixel);
  // Eight headings per set: sprite 61 is set 7, heading 5, and carries marks 8 and 6.
  for (int k = 0; k < 64; ++k) {
    Images.BugSprites[k] = Filled(12, 12, kBugBody);
    SetPixel(&Images.BugSprites[k], 0, 0, SpriteSetMark(k / 8));
    SetPixel(&Images.BugSprites[k], 1, 0, SpriteHeadingMark(k % 8));
  }
}

// Glyph c has row r set in its first column when bit r of c is 1.
void BuildFont(FontBlock* font, int width) {
  font->fill(0);
  (*font)[0] = static_cast<uint8_t>(width);
  (*font)[2] = 8;
  for (int c = 0; c < 256; ++c) {
    for (int r = 0; r < 8; ++r) {
      // For example 'H' (0x48) gets its dot in rows 3 and 6; glyph 0 stays blank.
      if ((c >> r) & 1) (*font)[16 + 16 * c + r] = 0x80;
    }
  }
}

}  // namespace

// The resets come first because they would wipe what the later steps install.
void ScreensTest::SetUp() {
  InstallPlatform(&platform);
  ResetShellState();
  ResetWorld(world);
  ResetGfxState();
  ResetSimDisplay();
  StartBackBuffer();
  InitFonts();
  const int widths[4] = {5, 4, 4, 9};
  for (int slot = 1; slot <= 4; ++slot) {
    BuildFont(&fonts[slot - 1], widths[slot - 1]);
    Gfx.FontSlots[slot] = &fonts[slot - 1];
  }
  Gfx.FontCount = 4;
  // A recognisable default palette: entry i is (i mod 64, (i / 4) mod 64, 63 - i mod 64).
  for (int i = 0; i < 256; ++i) {
    Gfx.DefaultPalette[i * 3] = static_cast<uint8_t>(i % 64);
    Gfx.DefaultPalette[i * 3 + 1] = static_cast<uint8_t>((i / 4) % 64);
    Gfx.DefaultPalette[i * 3 + 2] = static_cast<uint8_t>(63 - i % 64);
  }
  Gfx.WorkingPalette = Gfx.DefaultPalette;
  BuildImages();
  // Land everywhere, level 1, no food.
  SetLevel(0, 0, kWorldWidth - 1, kWorldHeight - 1, 1);
}

void ScreensTest::TearDown() {
  // The slots point into this fixture's own fonts array, which is destroyed with the test.
  for (int slot = 1; slot <= 4; ++slot) Gfx.FontSlots[slot] = nullptr;
  ResetImageBanks();
}

// Reverses BuildFont: a dot in row r sets bit r of the code. A space (0x20) still has a dot, so it
// does not end the text.
std::string ScreensTest::TextAt(int x, int y, int advance, int colour) const {
  std::string text;
  for (int k = 0; k < 255; ++k) {
    int code = 0;
    for (int r = 0; r < 8; ++r) {
      if (Pixel(x + k * advance, y + r) == colour) code |= 1 << r;
    }
    if (code == 0) break;
    text += static_cast<char>(code);
  }
  return text;
}

// Reads the platform's registers, not Gfx.WorkingPalette, so it shows what was actually sent out.
std::array<int, 3> ScreensTest::Register(int entry) const {
  return {platform.colourRegisters[entry * 3], platform.colourRegisters[entry * 3 + 1],
          platform.colourRegisters[entry * 3 + 2]};
}

// Clears the slot's chain link too, so a bug still in a chain needs ChainRemove before its slot is
// reused.
int ScreensTest::AddBug(int slot, int posX, int posY, int diet, bool male, int heading, int tint) {
  BugRec& b = world.Bugs[slot];
  BugExtRec& e = world.BugExt[slot];
  b = BugRec{};
  e = BugExtRec{};
  b.x = static_cast<uint16_t>(posX);
  b.y = static_cast<uint16_t>(posY);
  b.hp = 5;
  b.heading = static_cast<uint8_t>(heading);
  b.tint = static_cast<uint8_t>(tint);
  e.genes = male ? 0x8000 : 0;
  e.traits = static_cast<uint16_t>(diet << 6);
  ChainInsert(world, slot);
  return slot;
}

void ScreensTest::SetLevel(int cx1, int cy1, int cx2, int cy2, int level) {
  for (int x = cx1; x <= cx2; ++x) {
    for (int y = cy1; y <= cy2; ++y) {
      uint8_t& cell = world.AltMap[CellIndexOf(x, y)];
      // The level takes the high four bits and must be 0 to 15; level 3 over 0x15 gives 0x35.
      cell = static_cast<uint8_t>((level << 4) | (cell & 0x0F));
    }
  }
}
