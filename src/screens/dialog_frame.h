// What the four dialogs share: the saved screen, the panel with its sunken
// field, the pointer over the whole screen while open, and the wait for a
// closing key.
#pragma once

struct DialogRect {
  int x1, y1, x2, y2;
};

// Saves the screen into the back buffer and draws the panel and its field.
void OpenDialogFrame(const DialogRect& panel);
// Frees the pointer over the whole screen and clears the button table; the
// dialog then adds its buttons and calls ShowPointer.
void PrepareDialogButtons();
// Enter, ESC and SPACE close every dialog.
bool IsClosingKey(int key);
// Waits for answers until one closes the dialog; returns that key.
int WaitForClosingKey();
// Hides the pointer, restores the screen and confines the pointer to the
// viewport again.
void CloseDialogFrame();
