// The modal wait of the dialogs: a hover phase paced by the display's retrace,
// a press phase while a mouse button is held, then the answer.
#include "gfx/graphics_lib.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "screens/dialogs.h"

namespace {

bool AnyButtonDown(int* x, int* y, bool* right) {
  bool left = false, middle = false;
  ReadPointer(x, y, &left, right, &middle);
  return left || *right || middle;
}

int UpperKey(int k) {
  return (k >= 'a' && k <= 'z') ? k - 32 : k;
}

}  // namespace

void WaitForButton(int* px, int* py, bool* clicked, int* key) {
  Platform& p = Plat();
  p.DrainKeyboard();
  *key = 0;
  int x = 0, y = 0;
  bool right = false;

  // An earlier click must be released first.
  while (AnyButtonDown(&x, &y, &right) && !p.KeyAvailable()) {
  }

  // Hover: buttons do not light up under a resting pointer; one left pressed
  // by an earlier wait pops up here.
  bool down = false;
  do {
    down = AnyButtonDown(&x, &y, &right);
    WaitVerticalRetrace();
    UpdateButtons(x, y, false);
  } while (!down && !p.KeyAvailable());

  *clicked = AnyButtonDown(&x, &y, &right);
  if (right) *key = kAnswerRightClick;

  // Press: the button under the pointer shows pressed while held.  This runs
  // at least once, so a key typed while the pointer rests on a button leaves
  // that button drawn pressed (kept on purpose; the next wait pops it up).
  do {
    down = AnyButtonDown(&x, &y, &right);
    UpdateButtons(x, y, true);
  } while (down && !p.KeyAvailable());

  *px = x;
  *py = y;

  if (p.KeyAvailable()) {
    int k = p.ReadKey();
    if (k == 0) {
      p.ReadKey();  // the scan code of an extended key
      *key = kAnswerExtendedKey;
    } else {
      *key = UpperKey(k);
    }
  }

  if (*key == 0 || *key == kAnswerRightClick) {
    for (int slot = 1; slot <= kButtonSlots; ++slot) {
      if (ButtonHit(x, y, slot) && ButtonTable[slot].hotKey != 0) {
        *key = ButtonTable[slot].hotKey;
      }
    }
  }
}
