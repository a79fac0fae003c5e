/*
 * Turns a text glyph sheet into a font block and reads the metrics and pixels back out of it.
 * ParseFontSheet trims the lines, walks them by keyword and packs each glyph row into one byte.
 * The accessors rely on the same layout, a 16-byte header followed by 16 bytes per character code.
 */
#include "font_sheet.h"

#include <sstream>
#include <vector>

#include "gfx/byte_order.h"

namespace {

// The carriage return is stripped too, since a sheet read in binary mode keeps it.
std::string Trimmed(const std::string& line) {
  size_t end = line.find_last_not_of(" \t\r");
  if (end == std::string::npos) return "";
  size_t begin = line.find_first_not_of(" \t");
  return line.substr(begin, end - begin + 1);
}

// At most four digits keep v at 9999 or below, so it cannot overflow. Signs are refused, and value
// is left alone on failure.
bool ParseNumber(const std::string& word, int low, int high, int* value) {
  if (word.empty() || word.size() > 4) return false;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return false;
  *value = v;
  return true;
}

}  // namespace

bool ParseFontSheet(const std::string& text, FontImage* font, std::string* error) {
  font->fill(0);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Trimmed(line));

  int advance = 0, height = 0;
  std::vector<bool> seen(256, false);
  auto fail = [&](size_t index, const std::string& what) {
    *error = "line " + std::to_string(index + 1) + ": " + what;
    return false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string keyword, value;
    words >> keyword >> value;
    if (keyword == "advance") {
      if (!ParseNumber(value, 1, 16, &advance)) return fail(i, "advance must be 1..16");
    } else if (keyword == "height") {
      if (!ParseNumber(value, 1, 16, &height)) return fail(i, "height must be 1..16");
    } else if (keyword == "glyph") {
      int code = 0;
      if (advance == 0 || height == 0) return fail(i, "glyph before advance and height");
      if (!ParseNumber(value, 0, 255, &code)) return fail(i, "glyph code must be 0..255");
      if (seen[code]) return fail(i, "second glyph for code " + value);
      seen[code] = true;
      // Every line here counts as a row, so a blank line or a comment inside a glyph is an error.
      for (int row = 0; row < height; ++row) {
        size_t at = i + 1 + row;
        if (at >= lines.size()) return fail(i, "glyph " + value + " has too few rows");
        const std::string& bits = lines[at];
        if (bits.empty() || bits.size() > 8) return fail(at, "a glyph row has 1..8 columns");
        uint8_t byte = 0;
        for (size_t col = 0; col < bits.size(); ++col) {
          if (bits[col] == '#') {
            // The first column is bit 7, so .##. gives 0x40 | 0x20 = 0x60.
            byte |= static_cast<uint8_t>(0x80 >> col);
          } else if (bits[col] != '.') {
            return fail(at, "a glyph row holds only '#' and '.'");
          }
        }
        (*font)[kFontHeaderBytes + kGlyphBytes * code + row] = byte;
      }
      // Skips the rows just read; the loop's own step then passes the glyph line.
      i += height;
    } else {
      return fail(i, "unknown line \"" + line + "\"");
    }
  }
  if (advance == 0 || height == 0) {
    *error = "the sheet gives no advance or no height";
    return false;
  }
  // The header is filled in only once the whole sheet has parsed; its other 12 bytes stay zero.
  WriteLE16(font->data(), static_cast<uint16_t>(advance));
  WriteLE16(font->data() + 2, static_cast<uint16_t>(height));
  return true;
}

int FontAdvance(const FontImage& font) {
  return static_cast<int16_t>(ReadLE16(&font[0]));
}
int FontHeight(const FontImage& font) {
  return static_cast<int16_t>(ReadLE16(&font[2]));
}

// The bounds follow the 16 stored rows of 8 pixels, not the font's height. The highest index is 16
// + 16 * 255 + 15 = 4111, the last byte of the block.
bool GlyphPixel(const FontImage& font, int code, int column, int row) {
  if (code < 0 || code > 255 || column < 0 || column > 7 || row < 0 || row > 15) return false;
  return (font[kFontHeaderBytes + kGlyphBytes * code + row] & (0x80 >> column)) != 0;
}
