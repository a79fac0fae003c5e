// The mouse driver: the standard driver functions in its 640 x 200 unit space.
//
// The logic of a driver lives here once (show/hide counter, ranges, clamping,
// pointer shape); a backend only feeds it the raw pointer position and buttons
// it sees and reads back whether and where to draw the pointer.
#pragma once

#include <cstdint>

class MouseDriver {
 public:
  // Driver functions (the AX numbers in brackets).
  void Reset();                                  // (0) centre, hidden, full ranges
  void Show();                                   // (1) counter + 1, shown at 0
  void Hide();                                   // (2) counter - 1
  void Read(int* buttons, int* x, int* y) const; // (3) bit 0 left, 1 right, 2 middle
  void SetPosition(int x, int y);                // (4) driver units, clamped to ranges
  void SetHorizontalRange(int lo, int hi);       // (7)
  void SetVerticalRange(int lo, int hi);         // (8)
  void SetPointerShape(int hotX, int hotY, const uint16_t masks[32]);  // (9)

  // Backend side.  Positions are driver units; the backend maps window pixels
  // to 0..639 x 0..199 and the driver clamps them to the ranges.
  void FeedPosition(int x, int y);
  void FeedButtons(int buttons);

  bool Visible() const { return counter_ >= 0; }
  int hotX() const { return hotX_; }
  int hotY() const { return hotY_; }
  const uint16_t* screenMask() const { return masks_; }
  const uint16_t* cursorMask() const { return masks_ + 16; }

  int xMin() const { return xMin_; }
  int xMax() const { return xMax_; }
  int yMin() const { return yMin_; }
  int yMax() const { return yMax_; }

 private:
  void Clamp();

  int x_ = 320, y_ = 100;
  int buttons_ = 0;
  int counter_ = -1;  // shown when 0; starts hidden as after a reset
  int xMin_ = 0, xMax_ = 639, yMin_ = 0, yMax_ = 199;
  int hotX_ = 0, hotY_ = 0;
  uint16_t masks_[32] = {};
};
