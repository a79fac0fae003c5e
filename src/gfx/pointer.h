// The mouse as the program sees it: screen pixels in, driver units (x doubled)
// out, the pointer shape for dialogs, and a balanced show/hide.
#pragma once

void InitPointer();
void HidePointer();
void ShowPointer();
void ReadPointer(int* x, int* y, bool* left, bool* right, bool* middle);
void ReadPointerAny(int* x, int* y, bool* pressed);
void ConfinePointer(int x1, int y1, int x2, int y2);
void SetPointerPosition(int driverX, int driverY);
void SetPointerShape();
