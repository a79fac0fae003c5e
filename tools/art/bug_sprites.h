// The 64 bug sprites: eight sets (Herbivore, Abnormal, Omnivore, Carnivore
// females, then the same four males) of eight headings (0 north, clockwise).
// Headings 0 and 1 are drawn by hand in assets/images/bugs.txt; the others
// are exact quarter turns of them.
#pragma once

#include <string>
#include <vector>

#include "art/art.h"

constexpr int kBugSpriteSize = 12;
constexpr int kBugSpriteSets = 8;
constexpr int kBugHeadings = 8;
// Body pixels: dark, mid and light shades that the bug's tint moves onto its
// own colour (253 + s + tint lands on 64 + 3c + s).
constexpr uint8_t kBodyDark = 253;
constexpr uint8_t kBodyMid = 254;
constexpr uint8_t kBodyLight = 255;
// Fixed colours the drawing rules rely on: the dark outline around the body
// and head, and the pale rim the builder puts outside it.
constexpr uint8_t kBugOutline = 22;
constexpr uint8_t kBugRim = 27;
// The marks on the body, in fixed colours: the herbivore's leaf (two
// greens), the female's egg spot, the omnivore's band.  The builder edges
// each with the outline colour where it meets the body.
constexpr uint8_t kMarkLeafDark = 2;
constexpr uint8_t kMarkLeaf = 10;
constexpr uint8_t kMarkEgg = 13;
constexpr uint8_t kMarkBand = 14;
bool IsBodyMark(uint8_t p);

// Name of a sprite set in the source art ("herbivore_female", ...).
std::string BugSetName(int set);

// Record 8 * set + heading.
std::vector<ArtImage> BuildBugSprites(const std::string& assetsDir);

// The tint of colour code c (as a hatched bug gets it) and a sprite drawn
// with it: pixels of 64 and more are shifted, the rest kept.
int TintOfColourCode(int code);
ArtImage TintedSprite(const ArtImage& sprite, int tint);
