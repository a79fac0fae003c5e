// Scaling the 320x200 frame into a window's pixels, nearest-neighbour, and
// finding what changed since the last frame so that only that is redrawn.
//
// Each window pixel of the picture shows the screen pixel under its middle,
// the same rule that maps the mouse (platform/picture_geometry.h), so a pixel that the
// pointer is over is the pixel that is drawn there.  No SDL here: the window
// backend hands in its surface's memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture_geometry.h"

// A rectangle of screen pixels, x0..x1-1 by y0..y1-1.
struct ScreenRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const ScreenRect&) const = default;
};

class FrameScaler {
 public:
  // For a picture placed at this rectangle of the window.
  explicit FrameScaler(const PictureRect& picture);

  const PictureRect& picture() const { return picture_; }
  // The window pixels (relative to the window) that show these screen pixels.
  PictureRect OutputOf(const ScreenRect& r) const;
  // Draws the screen pixels r of frame (320x200, 0xAARRGGBB) into the window
  // pixels: 32-bit pixels from base, pitch bytes a row.
  void Scale(const uint32_t* frame, const ScreenRect& r, uint8_t* base, int pitch) const;

 private:
  PictureRect picture_;
  std::vector<int> columnSource_;  // screen column of each picture column
  std::vector<int> columnStart_;   // first picture column of each screen column, then w
  std::vector<int> rowStart_;      // first picture row of each screen row, then h
};

// Window pixels outside the picture (the letterbox bars), as up to four
// rectangles, in a window of this size.
std::vector<PictureRect> LetterboxBars(const PictureRect& picture, int windowW, int windowH);

// The parts of frame that differ from shown (both 320x200), as rectangles of
// whole 16x8 tiles: tiles changed side by side join into one, and runs of the
// same columns in rows of tiles one under the other too.
std::vector<ScreenRect> ChangedRects(const uint32_t* frame, const uint32_t* shown);
