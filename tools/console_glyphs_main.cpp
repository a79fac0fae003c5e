// Writes the glyphs that a backend draws console text with before the
// program's own fonts are loaded: the dialog font's glyph sheet as a C++
// table, one byte per row (bit 7 the leftmost pixel), for codes 32..126.
//
//   larvium_console_glyphs GLYPH_SHEET OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "font_sheet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: larvium_console_glyphs GLYPH_SHEET OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  FontImage font{};
  std::string error;
  if (!in || !ParseFontSheet(text.str(), &font, &error)) {
    std::fprintf(stderr, "larvium_console_glyphs: %s: %s\n", argv[1],
                 error.empty() ? "cannot be read" : error.c_str());
    return 1;
  }
  const int height = FontHeight(font);
  std::ostringstream out;
  out << "// Written by larvium_console_glyphs from " << argv[1] << "; do not edit.\n";
  out << "constexpr int kConsoleGlyphAdvance = " << FontAdvance(font) << ";\n";
  out << "constexpr int kConsoleGlyphHeight = " << height << ";\n";
  out << "constexpr unsigned char kConsoleGlyphs[95][" << height << "] = {\n";
  for (int code = 32; code <= 126; ++code) {
    out << "    {";
    for (int row = 0; row < height; ++row) {
      int bits = 0;
      for (int column = 0; column < 8; ++column) {
        if (GlyphPixel(font, code, column, row)) bits |= 0x80 >> column;
      }
      out << (row ? ", " : "") << bits;
    }
    out << "},\n";
  }
  out << "};\n";
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  if (!file.flush()) {
    std::fprintf(stderr, "larvium_console_glyphs: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
