// Text in the hand-drawn letters of assets/title/letters.txt: "small_X"
// letters for lines of text, "big_X" capitals for the title lettering.
#pragma once

#include <cstdint>
#include <string>

#include "art/pixel_grid.h"

GridSheet LoadLetters(const std::string& assetsDir);

// Width of a line in small letters (one pixel between letters, a space is
// three pixels); ArtError for a letter that is not drawn.
int SmallTextWidth(const GridSheet& letters, const std::string& text);
// Draws the line with its top-left at (x, y) in one colour, each letter
// pixel as a scale x scale block, leaving out what falls outside the image.
void DrawSmallText(ArtImage& dst, const GridSheet& letters, const std::string& text, int x, int y,
                   uint8_t colour, int scale = 1);

// The ink mask of a big capital.
const ArtImage& BigLetter(const GridSheet& letters, char letter);
