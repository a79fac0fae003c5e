// Layout of the title picture's own palette.  Entries 0..31 are the default
// palette's (text colours, foliage, greys, water), so the bug sprites and
// small letters can be drawn in their usual colours.
#pragma once

constexpr int kTitleSky = 32;  // 48 entries, zenith to horizon
constexpr int kTitleSkyCount = 48;
constexpr int kTitleSun = 80;         // 8, halo to core
constexpr int kTitleFarHills = 88;    // 16, shadow to lit ridge
constexpr int kTitleNearHills = 104;  // 24, shadow to lit slope
constexpr int kTitleMeadow = 128;     // 16, dark blades to sunlit tips
constexpr int kTitleGold = 144;       // 24, dark to bright lettering
constexpr int kTitleShadow = 168;     // 8, letter shadow and outline
constexpr int kTitleBugs = 176;       // 8 bugs x (dark, mid, light)
constexpr int kTitleCream = 200;      // 8, subtitle and highlights
constexpr int kTitleClouds = 216;     // 16, shaded to lit cloud
