/*
 * Brackets a modal dialog between one copy of the whole screen into the back buffer and one copy
 * back, so the back buffer must stay untouched while the dialog is open.
 */
#include "screens/dialog_frame.h"

#include "gfx/blitter.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "screens/dialogs.h"

void OpenDialogFrame(const DialogRect& panel) {
  CopyScreenToBack(0, 0, 319, 199);
  RaisedPanel(panel.x1, panel.y1, panel.x2, panel.y2);
  // A panel spanning 20..300 gets a field spanning 25..295.
  SunkenField(panel.x1 + 5, panel.y1 + 5, panel.x2 - 5, panel.y2 - 5, 1);
}

void PrepareDialogButtons() {
  ConfinePointer(0, 0, 319, 199);
  ClearButtons();
}

bool IsClosingKey(int key) {
  return key == kKeyEnter || key == kKeyEsc || key == kKeySpace;
}

int WaitForClosingKey() {
  int x = 0, y = 0, key = 0;
  bool clicked = false;
  do {
    WaitForButton(&x, &y, &clicked, &key);
  } while (!IsClosingKey(key));
  return key;
}

void CloseDialogFrame() {
  HidePointer();
  CopyBackToScreen(0, 0, 319, 199);
  ConfinePointer(4, 4, 166, 166);
}
