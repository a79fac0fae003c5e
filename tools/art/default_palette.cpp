// DEFAULT.PAL: the palette of every view after the title.
#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/palette_tools.h"

namespace {

// The 16 colours of the classic text mode, in 6-bit components.
constexpr uint8_t kTextColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// Foliage for the food overlays, dark to light.  The lightest stays well
// below the viewport's light-green labels (colour 10), which are drawn over
// the food and must read on the lushest of it.
constexpr uint8_t kFoliage[6][3] = {{3, 12, 3},  {5, 18, 4},  {8, 25, 5},
                                    {12, 31, 7}, {17, 37, 9}, {24, 42, 12}};

// Panel and bevel greys, darkest to lightest (slightly cool).
constexpr uint8_t kGreys[7][3] = {{7, 7, 8},    {14, 14, 16}, {21, 21, 23}, {29, 29, 31},
                                  {37, 37, 39}, {46, 46, 48}, {55, 55, 57}};

// Water: deep, mid, ripple highlight.
constexpr uint8_t kWater[3][3] = {{5, 12, 29}, {8, 19, 38}, {20, 34, 51}};

// Control points of the earth ramp 32..63: low ground a dark loam, high
// ground a dry sand.  Land tiles use 33..63 after the level is added.  The
// sand stays darker than the viewport's light-green labels by a clear
// margin, since a ramp that went on to pale sand would pass through their
// brightness on the way.
constexpr RampPoint kEarth[] = {{32, {9, 6, 3}},    {38, {17, 12, 6}},  {44, {25, 18, 9}},
                                {50, {32, 24, 13}}, {56, {37, 29, 16}}, {63, {41, 33, 20}}};

// Intensity of a bug colour component 0..3.
constexpr int kComponent[4] = {8, 30, 47, 63};

}  // namespace

RgbColour BugBaseColour(int code) {
  int r = (code >> 4) & 3, g = (code >> 2) & 3, b = code & 3;
  if (code == 0) return {22, 22, 24};  // a dark grey: black would vanish on dark earth
  return {kComponent[r], kComponent[g], kComponent[b]};
}

RgbColour BugShadeColour(int code, int shade) {
  // The mid shade sits a little below the base so that even the brightest
  // codes keep a lighter shade above it.
  RgbColour base = BugBaseColour(code);
  if (shade == 1) return ScaleColour(base, 0.9);
  if (shade == 0) return ScaleColour(base, 0.56);
  return MixColour(base, {63, 63, 63}, 0.42);
}

ArtPalette BuildDefaultPalette() {
  ArtPalette pal{};
  for (int i = 0; i < 16; ++i)
    SetEntry(pal, i, {kTextColours[i][0], kTextColours[i][1], kTextColours[i][2]});
  for (int i = 0; i < 6; ++i)
    SetEntry(pal, 16 + i, {kFoliage[i][0], kFoliage[i][1], kFoliage[i][2]});
  for (int i = 0; i < 7; ++i) SetEntry(pal, 22 + i, {kGreys[i][0], kGreys[i][1], kGreys[i][2]});
  for (int i = 0; i < 3; ++i) SetEntry(pal, 29 + i, {kWater[i][0], kWater[i][1], kWater[i][2]});
  FillRamp(pal, kEarth, sizeof(kEarth) / sizeof(kEarth[0]));
  for (int code = 0; code < 64; ++code)
    for (int shade = 0; shade < 3; ++shade)
      SetEntry(pal, 64 + 3 * code + shade, BugShadeColour(code, shade));
  return pal;
}
