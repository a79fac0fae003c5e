// The small part of a graphics library that the program draws with: solid
// bars, outlines and straight lines in the current colours, straight into the
// screen memory.  Like the library it stands in for, it clips to the visible
// 320 x 200 picture (only the blitter's own operations work unclipped).
#include "gfx/graphics_lib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/gfx_state.h"
#include "text/format.h"

namespace {

constexpr int kNotDetected = -2;  // the library's "hardware not detected" result

inline void PlotClipped(int x, int y, uint8_t colour) {
  if (x < 0 || x > GetMaxX() || y < 0 || y > GetMaxY()) return;
  ScreenMem()[x + kScreenWidth * y] = colour;
}

// Solid rectangle with both corners included, clipped to the picture.
void FillClipped(int x1, int y1, int x2, int y2, uint8_t colour) {
  int left = std::max(std::min(x1, x2), 0);
  int right = std::min(std::max(x1, x2), GetMaxX());
  int top = std::max(std::min(y1, y2), 0);
  int bottom = std::min(std::max(y1, y2), GetMaxY());
  if (left > right || top > bottom) return;
  uint8_t* screen = ScreenMem();
  for (int y = top; y <= bottom; ++y) {
    std::memset(screen + left + kScreenWidth * y, colour, static_cast<size_t>(right - left + 1));
  }
}

}  // namespace

void StartVideo() {
  std::string reason;
  if (!Plat().StartDisplay(&reason)) {
    std::string message = "Graphics hardware not detected";
    if (!reason.empty()) message += " (" + reason + ")";
    Plat().ErrorWrite("Graphics Error #" + IntToStr(kNotDetected) + ": " + message + "\n");
    Plat().ErrorWrite("You must have a VGA to run this program\n");
    ExitProgram(1);
  }
  // One page only: active and visual page 0 need nothing more.
  SetColor(15);
}

void CloseGraph() {
  Plat().CloseDisplay();
}

void ClearDevice() {
  std::memset(ScreenMem(), 0, kScreenBytes);
}

void SetColor(int colour) {
  Gfx.LineColour = static_cast<uint8_t>(colour);
}

void SetFillStyle(int /*style: solid is the only one used*/, int colour) {
  Gfx.FillColour = static_cast<uint8_t>(colour);
}

void Bar(int x1, int y1, int x2, int y2) {
  // Callers give the top-left corner first; a reversed bar is empty.
  if (x1 > x2 || y1 > y2) return;
  FillClipped(x1, y1, x2, y2, Gfx.FillColour);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x1, y2, x2, y2);
  Line(x1, y1, x1, y2);
  Line(x2, y1, x2, y2);
}

void Line(int x1, int y1, int x2, int y2) {
  if (x1 == x2 || y1 == y2) {
    FillClipped(x1, y1, x2, y2, Gfx.LineColour);
    return;
  }
  // Slanted lines are not used by the program; they are drawn the usual way.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    PlotClipped(x1, y1, Gfx.LineColour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void SetWriteMode(int /*mode: copy is the only one used*/) {}

void WaitVerticalRetrace() {
  Plat().WaitVerticalRetrace();
}
