// The bevelled frame of the viewport and the raised and sunken panels of the
// dialogs and the statistics area, all drawn on the screen.
#include "gfx/blitter.h"
#include "gfx/graphics_lib.h"

void BevelFrame(int x1, int y1, int x2, int y2) {
  FillRect(x1, y1, x2, y1, Target::kScreen, 28);  // top
  FillRect(x1, y1, x1, y2, Target::kScreen, 26);  // left
  FillRect(x2, y1, x2, y2, Target::kScreen, 24);  // right
  FillRect(x1, y2, x2, y2, Target::kScreen, 22);  // bottom
  PutPixelScreen(x1, y1, 27);
  PutPixelScreen(x2, y1, 26);
  PutPixelScreen(x1, y2, 24);
  PutPixelScreen(x2, y2, 23);
}

void RaisedPanel(int x1, int y1, int x2, int y2) {
  SetColor(8);
  Rectangle(x1, y1, x2, y2);
  SetColor(15);
  Rectangle(x1, y1, x2 - 1, y2 - 1);
  SetFillStyle(1, 7);
  Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  PutPixelScreen(x1, y2, 7);
}

void SunkenField(int x1, int y1, int x2, int y2, int fill) {
  SetColor(8);
  Line(x1 - 1, y1 - 1, x1 - 1, y2);
  Line(x1 - 1, y1 - 1, x2, y1 - 1);
  SetColor(15);
  Line(x2 + 1, y1, x2 + 1, y2 + 1);
  Line(x1, y2 + 1, x2 + 1, y2 + 1);
  SetFillStyle(1, fill);
  Bar(x1, y1, x2, y2);
}
