/*
 * Keeps the pointer's position, buttons, ranges, show counter and shape as plain state that
 * callers set and read back. Each change of position or range ends in Clamp, so the position stays
 * inside the current ranges.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

void MouseDriver::Reset() {
  // Buttons, hot spot and masks keep their values across a reset.
  x_ = 320;
  y_ = 100;
  counter_ = -1;
  xMin_ = 0;
  xMax_ = 639;
  yMin_ = 0;
  yMax_ = 199;
  Clamp();
}

void MouseDriver::Show() {
  // A real driver never counts above 0: extra shows are ignored.
  if (counter_ < 0) ++counter_;
}

void MouseDriver::Hide() { --counter_; }

void MouseDriver::Read(int* buttons, int* x, int* y) const {
  *buttons = buttons_;
  *x = x_;
  *y = y_;
}

void MouseDriver::SetPosition(int x, int y) {
  x_ = x;
  y_ = y;
  Clamp();
}

void MouseDriver::SetHorizontalRange(int lo, int hi) {
  // Ordering the bounds keeps the low one first, as std::clamp requires: (200, 100) gives
  // 100..200.
  xMin_ = std::min(lo, hi);
  xMax_ = std::max(lo, hi);
  Clamp();
}

void MouseDriver::SetVerticalRange(int lo, int hi) {
  yMin_ = std::min(lo, hi);
  yMax_ = std::max(lo, hi);
  Clamp();
}

void MouseDriver::SetPointerShape(int hotX, int hotY, const uint16_t masks[32]) {
  hotX_ = hotX;
  hotY_ = hotY;
  std::copy(masks, masks + 32, masks_);
}

void MouseDriver::FeedPosition(int x, int y) {
  x_ = x;
  y_ = y;
  Clamp();
}

void MouseDriver::FeedButtons(int buttons) { buttons_ = buttons & 7; }

void MouseDriver::Clamp() {
  x_ = std::clamp(x_, xMin_, xMax_);
  y_ = std::clamp(y_, yMin_, yMax_);
}
