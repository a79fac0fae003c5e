// Glyph sheets: the text form of a bitmap font that the data builder turns
// into a 4112-byte font block.
//
//   ; comment
//   advance 5          pixels from one character to the next (charWidth)
//   height 8           rows drawn per glyph (charHeight), 1..16
//   glyph 65 A         a glyph for character code 65 (text after the code is a note)
//   .##.               exactly `height` rows of '#' (ink) and '.' (paper),
//   ...                at most 8 columns, the first column the leftmost pixel
//
// Codes without a glyph stay blank.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using FontImage = std::array<uint8_t, 4112>;

constexpr int kFontHeaderBytes = 16;
constexpr int kGlyphBytes = 16;

// Returns false with a message naming the line when the sheet is malformed.
bool ParseFontSheet(const std::string& text, FontImage* font, std::string* error);

// charWidth and charHeight as stored in a font block.
int FontAdvance(const FontImage& font);
int FontHeight(const FontImage& font);
// Whether pixel (column, row) of the glyph of code is ink.
bool GlyphPixel(const FontImage& font, int code, int column, int row);
