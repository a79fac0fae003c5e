/*
 * Builds a small simulation for each test from made-up images, fonts and a uniform world, so that
 * no data files are read. SetUp installs the platform and the world first, then resets the global
 * state, and only after that fills in images, fonts, view and screens. TearDown resets the display
 * and clears the font pointers, which are globals that outlast the fixture.
 */
#include "shell_fixture.h"

#include <array>
#include <cstring>

#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/gfx_state.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "sim/sandbox.h"
#include "sim/simulation.h"

namespace {

std::array<FontBlock, 4> gFonts;

// The record holds last indexes, not sizes: Filled(8, 8, 15) gives lastX 7, lastY 7 and 64 pixels.
// A size of 0 would wrap to 65535.
ImageRec Filled(int w, int h, int value) {
  ImageRec image;
  image.lastX = static_cast<uint16_t>(w - 1);
  image.lastY = static_cast<uint16_t>(h - 1);
  image.pixels.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(value));
  return image;
}

void BuildImages() {
  ResetImageBanks();
  for (auto& i : Images.LogoImages) i = Filled(4, 4, 3);
  Images.PointerImages[0] = Filled(8, 8, 15);
  Images.PointerImages[1] = Filled(5, 5, 15);
  for (auto& i : Images.FrameImages) i = Filled(4, 4, 7);
  // Must follow the loop, which would overwrite it.
  Images.FrameImages[2] = Filled(164, 164, 0);
  for (auto& i : Images.LandTiles) i = Filled(32, 32, 40);
  for (auto& i : Images.SpareTiles) i = Filled(32, 32, 40);
  for (auto& i : Images.WaterTiles) i = Filled(32, 32, 30);
  for (auto& i : Images.FoodSprites) i = Filled(32, 32, 0);
  Images.EdgeWalls[0] = Filled(32, 4, 22);
  Images.EdgeWalls[1] = Filled(4, 32, 23);
  for (auto& i : Images.BugSprites) i = Filled(12, 12, 253);
}

void BuildFonts() {
  for (int slot = 1; slot <= 4; ++slot) {
    FontBlock& font = gFonts[slot - 1];
    font.fill(0);
    font[0] = slot == 4 ? 9 : 5;
    font[2] = slot == 4 ? 12 : 8;
    for (int c = 33; c < 127; ++c) font[16 + 16 * c] = 0x80;  // one dot per glyph
    Gfx.FontSlots[slot] = &font;
  }
  Gfx.FontCount = 4;
}

}  // namespace

void ShellTest::SetUp() {
  InstallPlatform(&platform);
  SetProgramWorld(&world);
  ResetShellState();
  ResetGfxState();
  ResetSimDisplay();
  ResetRunControl();
  StartBackBuffer();
  BuildSandboxWorld(world, [](int, int) { return 5; });
  BuildImages();
  BuildFonts();
  Shell.GraphicsOn = true;
  Shell.ViewX = 1000;
  Shell.ViewY = 1000;
  InstallScreens();
  Display.serviceUserInterface = ServiceUserInterface;
}

void ShellTest::TearDown() {
  ResetSimDisplay();
  for (int slot = 1; slot <= 4; ++slot) Gfx.FontSlots[slot] = nullptr;
}

void ShellTest::AddBug(int n, int px, int py) {
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  // Positions are in quarter pixels: px 1000 is stored as 4000, and px 16384 would wrap to 0.
  b.x = static_cast<uint16_t>(px * 4);
  b.y = static_cast<uint16_t>(py * 4);
  b.hp = 5;
  b.energy = 5000;
  b.tint = 64;
  e.traits = static_cast<uint16_t>(kHerbivore << 6);
  ChainInsert(world, n);
}

void ShellTest::KillBug(int n) {
  ChainRemove(world, n);
  world.Bugs[n].hp = 0;
}

void ShellTest::HandleAllKeys() {
  // The guard ends the loop should the handler leave keys unread.
  for (int guard = 0; guard < 1000 && platform.KeysWaiting() > 0; ++guard) HandleCommandKeys();
}
