/*
 * Mixes and scales colours in whole components, rounding to the nearest after each step. Only
 * SetEntry limits the range, so a colour may leave 0..63 until it is stored.
 */
#include "art/palette_tools.h"

#include <algorithm>
#include <cmath>

namespace {
int Round(double v) {
  return static_cast<int>(std::lround(v));
}
uint8_t Clamp63(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 63));
}
}  // namespace

void SetEntry(ArtPalette& pal, int index, RgbColour colour) {
  pal[3 * index] = Clamp63(colour.r);
  pal[3 * index + 1] = Clamp63(colour.g);
  pal[3 * index + 2] = Clamp63(colour.b);
}

RgbColour MixColour(RgbColour a, RgbColour b, double t) {
  return {Round(a.r + (b.r - a.r) * t), Round(a.g + (b.g - a.g) * t), Round(a.b + (b.b - a.b) * t)};
}

RgbColour ScaleColour(RgbColour c, double factor) {
  return {Round(c.r * factor), Round(c.g * factor), Round(c.b * factor)};
}

void FillRamp(ArtPalette& pal, const RampPoint* points, size_t count) {
  for (size_t i = 0; i + 1 < count; ++i) {
    const RampPoint& a = points[i];
    const RampPoint& b = points[i + 1];
    // Neighbouring segments both write their shared point, with the same colour. Indices must rise
    // strictly, or the divisor is zero. Between 32 (red 9) and 38 (red 17), index 35 gets t = 0.5
    // and red 13.
    for (int index = a.index; index <= b.index; ++index) {
      double t = static_cast<double>(index - a.index) / (b.index - a.index);
      SetEntry(pal, index, MixColour(a.colour, b.colour, t));
    }
  }
}
