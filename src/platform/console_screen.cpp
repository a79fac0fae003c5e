/*
 * Turns console bytes into rows of one-byte characters and paints them as 8-bit pixels. Write
 * decodes and wraps the text into lines_ and keeps a half-received UTF-8 character between calls,
 * so text may arrive in pieces. Draw clears the screen and repaints it from Rows, so it needs
 * nothing from an earlier drawing.
 */
#include "platform/console_screen.h"

#include <algorithm>
#include <cstring>

namespace {

#include "console_glyphs.inc"

constexpr int kScreenWidth = 320;
constexpr int kVisibleBytes = 320 * 200;
constexpr uint8_t kPaper = 0;
constexpr uint8_t kInk = 7;  // light grey, as a text console writes
// Stands for the banner's sharp s (code page 437's 0xE1) in a row.
constexpr char kSharpS = '\x01';
constexpr unsigned char kSharpSGlyph[8] = {0x60, 0x90, 0xA0, 0x90, 0x90, 0xA0, 0x80, 0x00};

const unsigned char* GlyphOf(char c) {
  if (c == kSharpS) return kSharpSGlyph;
  const auto code = static_cast<unsigned char>(c);
  // The glyph table starts at the space, so a character's code less 32 is its index.
  if (code < 32 || code > 126) return kConsoleGlyphs['?' - 32];
  return kConsoleGlyphs[code - 32];
}

void SetRegister(uint8_t* registers, int index, uint8_t r, uint8_t g, uint8_t b) {
  registers[3 * index] = r;
  registers[3 * index + 1] = g;
  registers[3 * index + 2] = b;
}

}  // namespace

void ConsoleScreen::Write(std::string_view text) {
  auto put = [&](char c) {
    // The wrap waits for the next character, so 62 characters and a newline leave no empty row
    // behind.
    if (static_cast<int>(lines_.back().size()) == kColumns) lines_.emplace_back();
    lines_.back().push_back(c);
  };
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (pendingUtf8_ > 0 && (byte & 0xC0) == 0x80) {
      codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
      if (--pendingUtf8_ == 0) put(codePoint_ == 0xDF ? kSharpS : '?');
      continue;
    }
    // Any other byte drops an unfinished character and is then handled on its own.
    pendingUtf8_ = 0;
    if (byte == '\n') {
      lines_.emplace_back();
    } else if (byte >= 0xC0) {
      pendingUtf8_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
      // The mask keeps the lead byte's payload bits: for C3 9F, 0xC3 & 0x1F is 3, and (3 << 6) |
      // 0x1F gives 0xDF.
      codePoint_ = byte & (0x3F >> pendingUtf8_);
    } else if (byte >= 32 && byte < 127) {
      put(ch);
    } else if (byte == 0xE1) {
      put(kSharpS);  // the code-page byte itself
    }
  }
}

std::vector<std::string> ConsoleScreen::Rows() const {
  const size_t first = lines_.size() > kRows ? lines_.size() - kRows : 0;
  return {lines_.begin() + static_cast<long>(first), lines_.end()};
}

void ConsoleScreen::Draw(uint8_t* screen, uint8_t* colourRegisters, bool cursor) const {
  std::memset(screen, kPaper, kVisibleBytes);
  SetRegister(colourRegisters, kPaper, 0, 0, 0);
  SetRegister(colourRegisters, kInk, 42, 42, 42);
  const std::vector<std::string> rows = Rows();
  auto drawCell = [&](int column, int row, const unsigned char* glyph) {
    for (int y = 0; y < kConsoleGlyphHeight; ++y) {
      uint8_t* pixel = screen + (kTop + row * kConsoleGlyphHeight + y) * kScreenWidth + kLeft +
                       column * kConsoleGlyphAdvance;
      for (int x = 0; x < kConsoleGlyphAdvance; ++x) {
        if (glyph[y] & (0x80 >> x)) pixel[x] = kInk;
      }
    }
  };
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t column = 0; column < rows[row].size(); ++column) {
      drawCell(static_cast<int>(column), static_cast<int>(row), GlyphOf(rows[row][column]));
    }
  }
  if (cursor && !rows.empty()) {
    const int row = static_cast<int>(rows.size()) - 1;
    // A full row has no cell after its text, so the cursor is drawn over the last character; only
    // ink pixels are set, so both show.
    const int column = std::min(static_cast<int>(rows.back().size()), kColumns - 1);
    drawCell(column, row, GlyphOf('_'));
  }
}
