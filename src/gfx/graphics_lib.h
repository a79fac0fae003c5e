// The display and the small graphics library subset the program draws with.
// All of it draws into the platform's screen memory.
#pragma once

#include <cstdint>

// Video start-up: opens the display or prints the failure messages and ends
// the program with code 1.  Then active/visual page 0 and line colour 15.
void StartVideo();
void CloseGraph();  // back to the text console

void ClearDevice();                              // whole screen colour 0
void SetColor(int colour);                       // colour of Line and Rectangle
void SetFillStyle(int style, int colour);        // style 1 (solid) only
void Bar(int x1, int y1, int x2, int y2);        // filled, corners included
void Rectangle(int x1, int y1, int x2, int y2);  // one-pixel outline
void Line(int x1, int y1, int x2, int y2);       // horizontal or vertical
void SetWriteMode(int mode);                     // 0 = copy
inline int GetMaxX() {
  return 319;
}
inline int GetMaxY() {
  return 199;
}
void WaitVerticalRetrace();
