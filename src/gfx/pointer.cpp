// The program's side of the mouse: the driver works in 640 x 200 units, so x
// is halved on the way in and doubled on the way out.  PointerHidden keeps
// show and hide balanced, because the driver counts them.
#include "gfx/pointer.h"

#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"

namespace {

// A hand pointing to the top left: 16 screen-mask rows, then 16 cursor-mask
// rows, bit 15 the leftmost pixel.  Hot spot at column 1 of the top row.
constexpr uint16_t kHandMasks[32] = {
    0x3FFF, 0x1FFF, 0x8FFF, 0xC7FF, 0xE3FF, 0xF00F, 0xF803, 0xC001, 0x8001, 0x8000, 0x8000,
    0xC200, 0xE000, 0xF000, 0xF800, 0xFF01, 0x0000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400,
    0x02A0, 0x0354, 0x1554, 0x25AA, 0x24AA, 0x10EA, 0x087E, 0x07FE, 0x00FE, 0x0000,
};
constexpr int kHotX = 1;
constexpr int kHotY = 0;

}  // namespace

void InitPointer() {
  MouseDriver& mouse = Plat().mouse;
  mouse.Reset();
  mouse.Show();
  mouse.SetHorizontalRange(0, 2 * GetMaxX());
  mouse.SetVerticalRange(0, GetMaxY());
  Gfx.PointerHidden = false;
  SetPointerShape();
}

void HidePointer() {
  if (!Gfx.PointerHidden) Plat().mouse.Hide();
  Gfx.PointerHidden = true;
}

void ShowPointer() {
  if (Gfx.PointerHidden) Plat().mouse.Show();
  Gfx.PointerHidden = false;
}

void ReadPointer(int* x, int* y, bool* left, bool* right, bool* middle) {
  int buttons = 0, driverX = 0, driverY = 0;
  Plat().mouse.Read(&buttons, &driverX, &driverY);
  *x = driverX / 2;
  *y = driverY;
  *left = (buttons & 1) != 0;
  *right = (buttons & 2) != 0;
  *middle = (buttons & 4) != 0;
}

void ReadPointerAny(int* x, int* y, bool* pressed) {
  bool left = false, right = false, middle = false;
  ReadPointer(x, y, &left, &right, &middle);
  *pressed = left || middle || right;
}

void ConfinePointer(int x1, int y1, int x2, int y2) {
  Plat().mouse.SetVerticalRange(y1, y2);
  Plat().mouse.SetHorizontalRange(2 * x1, 2 * x2);
}

void SetPointerPosition(int driverX, int driverY) {
  Plat().mouse.SetPosition(driverX, driverY);
}

void SetPointerShape() {
  Plat().mouse.SetPointerShape(kHotX, kHotY, kHandMasks);
}
