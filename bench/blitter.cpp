// Cost of the blitter's operations at the sizes the views use: a 32 x 32
// tile, a 12 x 12 sprite, the 164 x 164 viewport window, the whole-screen
// save and restore of a dialog, a line of text, and one viewport's worth of
// composition (49 tiles, 49 food overlays, 100 sprites, one window copy).
#include "gfx/blitter.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"

namespace {

// Sets pixels 0, every, 2 * every and so on in row order to value and leaves the rest zero. A step
// of 1 gives a solid image; 32 x 32 with a step of 5 sets 205 of 1024 pixels. A step of 0 would
// never end the loop.
ImageRec Speckled(int w, int h, int value, int every) {
  ImageRec image;
  // The record holds the last valid index, not the size: a width of 32 is stored as 31.
  image.lastX = static_cast<uint16_t>(w - 1);
  image.lastY = static_cast<uint16_t>(h - 1);
  image.pixels.assign(static_cast<size_t>(w * h), 0);
  for (size_t i = 0; i < image.pixels.size(); i += static_cast<size_t>(every)) {
    image.pixels[i] = static_cast<uint8_t>(value);
  }
  return image;
}

struct Setup {
  Setup() {
    InstallPlatform(&platform);
    ResetGfxState();
    StartBackBuffer();
    InitFonts();
    font = std::make_unique<FontBlock>();
    // Fill first, because it covers the whole block and would overwrite the four leading bytes set
    // below.
    font->fill(0x5A);
    (*font)[0] = 5;
    (*font)[1] = 0;
    (*font)[2] = 8;
    (*font)[3] = 0;
    // A raw pointer goes into the global state, so the block must outlive every draw; the static
    // Setup in World() owns it.
    Gfx.FontSlots[1] = font.get();
    Gfx.FontCount = 1;
  }
  HeadlessPlatform platform;
  std::unique_ptr<FontBlock> font;
};
// Built on the first call and shared afterwards, so any benchmark can run alone or in any order.
// Each calls it before its loop, which keeps the set-up out of the timing.
Setup& World() {
  static Setup setup;
  return setup;
}

void BM_TileMasked(benchmark::State& state) {
  World();
  const ImageRec tile = Speckled(32, 32, 40, 1);
  for (auto _ : state) {
    DrawImageBackMasked(68, 68, tile);
    // Makes the compiler treat the written pixels as observed, so the drawing can't be optimised
    // away.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_TileMasked);

void BM_SpriteTinted(benchmark::State& state) {
  World();
  const ImageRec sprite = Speckled(12, 12, 254, 2);
  for (auto _ : state) {
    DrawSpriteBack(70, 70, sprite, 67);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpriteTinted);

void BM_ViewportWindowCopy(benchmark::State& state) {
  World();
  for (auto _ : state) {
    // The corners are inclusive: 4 to 167 is 164 pixels each way.
    CopyBackToScreenWide(4, 4, 167, 167);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 164 * 164);
}
BENCHMARK(BM_ViewportWindowCopy);

void BM_DialogSaveAndRestore(benchmark::State& state) {
  World();
  for (auto _ : state) {
    CopyScreenToBack(0, 0, 319, 199);
    CopyBackToScreen(0, 0, 319, 199);
    benchmark::ClobberMemory();
  }
  // Two full-screen copies of 320 * 200 = 64000 bytes each.
  state.SetBytesProcessed(state.iterations() * 128000);
}
BENCHMARK(BM_DialogSaveAndRestore);

void BM_TextLine(benchmark::State& state) {
  World();
  for (auto _ : state) {
    TextScreenOnBlack(10, 180, "Population: 0469 (0500) H:0428 C:0038", 10, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextLine);

void BM_ViewportComposition(benchmark::State& state) {
  World();
  const ImageRec tile = Speckled(32, 32, 40, 1);
  const ImageRec food = Speckled(32, 32, 18, 5);
  const ImageRec sprite = Speckled(12, 12, 254, 2);
  for (auto _ : state) {
    for (int cy = 0; cy < 7; ++cy) {
      for (int cx = 0; cx < 7; ++cx) {
        // Tile origins run from -10 to 182 in steps of 32, so the outer tiles overhang the window
        // copied below.
        DrawImageBackOffset(4 + 32 * cx - 14, 4 + 32 * cy - 14, tile, 5);
        DrawImageBackMasked(4 + 32 * cx - 14, 4 + 32 * cy - 14, food);
      }
    }
    // Fixed multipliers scatter the sprites identically in every iteration; origins stay within 4
    // to 153, so a 12-pixel sprite ends by 164, inside the window.
    for (int i = 0; i < 100; ++i)
      DrawSpriteBack(4 + (i * 37) % 150, 4 + (i * 53) % 150, sprite, 67);
    CopyBackToScreenWide(4, 4, 167, 167);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ViewportComposition);

}  // namespace

BENCHMARK_MAIN();
