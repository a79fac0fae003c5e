// Colour arithmetic for building 6-bit palettes.
#pragma once

#include <cstddef>

#include "art/art.h"

struct RgbColour {
  int r = 0, g = 0, b = 0;  // 0..63
};

struct RampPoint {
  int index;
  RgbColour colour;
};

void SetEntry(ArtPalette& pal, int index, RgbColour colour);  // clamps to 0..63
RgbColour MixColour(RgbColour a, RgbColour b, double t);      // t = 0 gives a
RgbColour ScaleColour(RgbColour c, double factor);
// Fills the entries from the first point's index to the last one's,
// interpolating linearly between neighbouring points.
void FillRamp(ArtPalette& pal, const RampPoint* points, size_t count);

// The bug colours of the default palette: colour code 0..63 (red, green and
// blue 0..3 in bits 5..4, 3..2, 1..0), shade 0 dark, 1 mid, 2 light.
RgbColour BugBaseColour(int code);
RgbColour BugShadeColour(int code, int shade);
