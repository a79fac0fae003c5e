/*
 * Starts from the default palette, blanks every entry from 32 up, then lays gradients and the bug
 * colours over the cleared range. Components run 0..63. The blanking has to come before the ramps,
 * since it would wipe whatever was already filled. The gradient tables place their points relative
 * to the layout constants, so moving a block in the layout moves its ramp along.
 */
#include "art/title_palette.h"

#include "art/palette_tools.h"

namespace {

// The last point is entry 32 + 47 = 79, just before the sun's block at 80.
constexpr RampPoint kSky[] = {{kTitleSky, {4, 6, 22}},
                              {kTitleSky + 14, {12, 20, 42}},
                              {kTitleSky + 30, {30, 38, 54}},
                              {kTitleSky + 40, {50, 46, 46}},
                              {kTitleSky + 47, {62, 50, 34}}};
constexpr RampPoint kSun[] = {{kTitleSun, {63, 52, 32}}, {kTitleSun + 7, {63, 63, 54}}};
constexpr RampPoint kFarHills[] = {{kTitleFarHills, {14, 18, 30}},
                                   {kTitleFarHills + 15, {34, 36, 44}}};
constexpr RampPoint kNearHills[] = {{kTitleNearHills, {3, 11, 6}},
                                    {kTitleNearHills + 12, {10, 26, 9}},
                                    {kTitleNearHills + 23, {32, 44, 14}}};
constexpr RampPoint kMeadow[] = {
    {kTitleMeadow, {2, 8, 2}}, {kTitleMeadow + 9, {12, 32, 6}}, {kTitleMeadow + 15, {44, 56, 18}}};
constexpr RampPoint kGold[] = {{kTitleGold, {26, 10, 2}},
                               {kTitleGold + 10, {52, 30, 4}},
                               {kTitleGold + 18, {63, 50, 14}},
                               {kTitleGold + 23, {63, 63, 44}}};
constexpr RampPoint kShadow[] = {{kTitleShadow, {2, 1, 4}}, {kTitleShadow + 7, {16, 8, 4}}};
constexpr RampPoint kCream[] = {{kTitleCream, {40, 36, 30}}, {kTitleCream + 7, {63, 60, 52}}};
constexpr RampPoint kClouds[] = {{kTitleClouds, {28, 26, 40}},
                                 {kTitleClouds + 10, {52, 44, 48}},
                                 {kTitleClouds + 15, {63, 58, 52}}};

// Body colours of the title's bugs: base colour of each, shaded like the
// default palette's bug colours.
constexpr RgbColour kBugColours[8] = {{60, 14, 10}, {16, 52, 12}, {14, 30, 63}, {62, 48, 8},
                                      {50, 20, 58}, {10, 50, 50}, {60, 34, 10}, {40, 40, 44}};

// N is deduced from the array, so the count handed on cannot drift from the table.
template <size_t N>
void Ramp(ArtPalette& pal, const RampPoint (&points)[N]) {
  FillRamp(pal, points, N);
}

}  // namespace

ArtPalette BuildTitlePalette(const std::string&) {
  ArtPalette pal = BuildDefaultPalette();
  // Entries that no ramp or bug claims stay black, such as 208..215.
  for (int i = 32; i < 256; ++i) SetEntry(pal, i, {0, 0, 0});
  Ramp(pal, kSky);
  Ramp(pal, kSun);
  Ramp(pal, kFarHills);
  Ramp(pal, kNearHills);
  Ramp(pal, kMeadow);
  Ramp(pal, kGold);
  Ramp(pal, kShadow);
  Ramp(pal, kCream);
  Ramp(pal, kClouds);
  for (int b = 0; b < 8; ++b) {
    // The order dark, mid, light matters: the title painter adds a shade offset of 0..2 to
    // kTitleBugs + 3 * bug. Bug 5 takes entries 191, 192 and 193.
    SetEntry(pal, kTitleBugs + 3 * b, ScaleColour(kBugColours[b], 0.55));
    SetEntry(pal, kTitleBugs + 3 * b + 1, kBugColours[b]);
    SetEntry(pal, kTitleBugs + 3 * b + 2, MixColour(kBugColours[b], {63, 63, 63}, 0.45));
  }
  return pal;
}
