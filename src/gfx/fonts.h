// Bitmap fonts and text: up to 128 font slots of 4112-byte font blocks, text
// drawn in one colour over what is there, into the screen or the back buffer.
#pragma once

#include <string_view>

#include "gfx/gfx_state.h"

int FontCharWidth(int slot);   // charWidth of a filled slot, 0 otherwise
int FontCharHeight(int slot);  // charHeight of a filled slot, 0 otherwise

void InitFonts();
void SelectFont(int slot);
void SetTextTarget(TextBuffer target);
void DrawText(int x, int y, std::string_view text, int colour);
void TextScreen(int x, int y, std::string_view text, int colour, int font);
void TextBack(int x, int y, std::string_view text, int colour, int font);
void TextScreenOnBlack(int x, int y, std::string_view text, int colour, int font);
void TextScreenOnColour(int x, int y, std::string_view text, int colour, int background, int font);
