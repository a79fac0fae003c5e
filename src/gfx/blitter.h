// The back buffer, the image record and the fixed set of copy, fill and
// drawing operations.  Offsets into both 64 KiB buffers are 16-bit and wrap,
// so nothing is ever written outside them; no image operation clips.
#pragma once

#include <cstdint>
#include <vector>

struct ImageRec {
  uint16_t lastX = 0;           // width - 1
  uint16_t lastY = 0;           // height - 1
  std::vector<uint8_t> pixels;  // (lastX + 1) * (lastY + 1), row by row
  int width() const { return lastX + 1; }
  int height() const { return lastY + 1; }
};

enum class Target { kScreen, kBack };

// Allocates the back buffer (ends with the "Graphics-Daemon Error" line and
// code 1 when less than 64000 bytes are free).
void StartBackBuffer();
void ClearBackBuffer();

void PutPixelScreen(int x, int y, int colour);
void PutPixelBack(int x, int y, int colour);
int GetPixelBack(int x, int y);

void DrawImageScreen(int x, int y, const ImageRec& image);
void DrawImageScreenMasked(int x, int y, const ImageRec& image);
void DrawImageBackMasked(int x, int y, const ImageRec& image);
void DrawImageBackOffset(int x, int y, const ImageRec& image, uint8_t offset);
void DrawSpriteBack(int x, int y, const ImageRec& image, uint8_t tint);

void CopyBackToScreen(int x1, int y1, int x2, int y2);
void CopyBackToScreenWide(int x1, int y1, int x2, int y2);
void CopyScreenToBack(int x1, int y1, int x2, int y2);
void FillRect(int x1, int y1, int x2, int y2, Target target, int colour);
void FillBoxBack(int x1, int y1, int x2, int y2, int colour);
void FrameBoxBack(int x1, int y1, int x2, int y2, int colour);
void BevelFrame(int x1, int y1, int x2, int y2);
void RaisedPanel(int x1, int y1, int x2, int y2);
void SunkenField(int x1, int y1, int x2, int y2, int fill);
