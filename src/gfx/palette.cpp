// Palette upload and the logo's fades.  The fades are busy waits on the
// 18.2 Hz clock tick; a waiting key (or a quit request, which the platform
// reports as one) cuts them short.
#include "gfx/palette.h"

#include <algorithm>
#include <cstring>

#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "program/shell_state.h"

namespace {

// numerator / denominator rounded to the nearest integer, halves to even;
// exactly what rounding the floating-point quotient would give.
inline uint8_t RoundHalfEven(int numerator, int denominator) {
  int q = numerator / denominator;
  int twiceRest = 2 * (numerator % denominator);
  if (twiceRest > denominator || (twiceRest == denominator && (q & 1))) ++q;
  return static_cast<uint8_t>(q);
}

// WorkingPalette := FadeTarget scaled by step / steps.
void ScaleTarget(int step, int steps) {
  for (int i = 0; i < kPaletteBytes; ++i) {
    Gfx.WorkingPalette[i] = RoundHalfEven(step * Gfx.FadeTarget[i], steps);
  }
}

bool FadeCut() {
  return Shell.QuitFlag || Plat().KeyAvailable();
}

}  // namespace

void UploadPalette() {
  // The platform takes all 256 colours at once; there is no blanking to wait for.
  std::memcpy(Plat().colourRegisters, Gfx.WorkingPalette.data(), kPaletteBytes);
  Plat().PaletteChanged();
}

void BlackPalette() {
  Gfx.WorkingPalette.fill(0);
  UploadPalette();
}

void WaitNextTick() {
  while (Plat().ClockTick() == Shell.LastClockTick && !Plat().KeyAvailable()) {
    Plat().WaitForTickOrInput(Shell.LastClockTick, 0);
  }
  Shell.LastClockTick = Plat().ClockTick();
}

void WaitTicks(int n) {
  Plat().DrainKeyboard();
  for (int i = 0; i <= n; ++i) WaitNextTick();
}

void FadeIn() {
  BlackPalette();
  Shell.QuitFlag = false;
  for (int step = 0; step <= 4; ++step) {
    ScaleTarget(step, 4);
    UploadPalette();
    WaitNextTick();
    if (FadeCut()) break;
  }
  Gfx.WorkingPalette = Gfx.FadeTarget;
  UploadPalette();
  Plat().DrainKeyboard();
}

void FadeOut() {
  Gfx.WorkingPalette = Gfx.FadeTarget;
  Shell.QuitFlag = false;
  for (int step = 10; step >= 0; --step) {
    ScaleTarget(step, 10);
    UploadPalette();
    WaitNextTick();
    if (FadeCut()) break;
  }
  BlackPalette();
  Plat().DrainKeyboard();
}

void LogoSequence() {
  Shell.QuitFlag = false;
  FadeIn();
  Shell.QuitFlag = false;
  WaitTicks(546);  // a hold of 547 ticks, about 30 seconds
  Plat().DrainKeyboard();
  Shell.QuitFlag = false;
  FadeOut();
  BlackPalette();
  Gfx.WorkingPalette = Gfx.DefaultPalette;
  ClearDevice();
  UploadPalette();
  Shell.QuitFlag = false;
  Plat().DrainKeyboard();
}
