// Console text shown on the 320x200 screen, for a backend that has to ask the
// start-up question in its window because there is no terminal: the lines
// written so far, and the one being written, drawn light grey on black with
// the platform's own glyphs (the program's fonts are not loaded yet).
//
// It draws into the screen memory and the colour registers it is given, so
// any backend that presents those can show it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ConsoleScreen {
 public:
  // 5 x 8 cells, with a margin of one cell at the left and right and of half
  // a row above and below.
  static constexpr int kColumns = 62;
  static constexpr int kRows = 24;
  static constexpr int kLeft = 5, kTop = 4;

  // Console text as written: a newline ends a line, a line longer than the
  // screen is wide goes on in the next row, UTF-8 beyond ASCII shows as one
  // character each (the banner's sharp s as itself, others as '?').
  void Write(std::string_view text);
  // The rows shown: the last kRows, the row being written included.
  std::vector<std::string> Rows() const;
  // Draws the rows, with a cursor after the text when asked, over the whole
  // visible screen, and sets the few colour registers the drawing uses.
  void Draw(uint8_t* screen, uint8_t* colourRegisters, bool cursor) const;

 private:
  std::vector<std::string> lines_{std::string()};  // the last is being written
  int pendingUtf8_ = 0;  // continuation bytes still to come of a character
  unsigned codePoint_ = 0;
};
