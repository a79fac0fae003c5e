/*
 * Moves a button's bit from held_ to latched_ when it is released early, and Expire drops it
 * later; both go by the stored press time.
 */
#include "platform/click_latch.h"

int ClickLatch::IndexOf(int bit) {
  return bit == 1 ? 0 : bit == 2 ? 1 : 2;
}

void ClickLatch::Press(int bit, uint64_t nowUs) {
  held_ |= bit;
  // A new press replaces a latched click, so Expire cannot end it.
  latched_ &= ~bit;
  pressedAtUs_[IndexOf(bit)] = nowUs;
}

void ClickLatch::Release(int bit, uint64_t nowUs) {
  if (!(held_ & bit)) return;  // a release whose press went to another window
  held_ &= ~bit;
  if (nowUs - pressedAtUs_[IndexOf(bit)] < kShortestClickUs) latched_ |= bit;
}

void ClickLatch::Expire(uint64_t nowUs) {
  for (int index = 0; index < 3; ++index) {
    const int bit = 1 << index;
    if ((latched_ & bit) && nowUs >= pressedAtUs_[index] + kShortestClickUs) latched_ &= ~bit;
  }
}

void ClickLatch::Clear() {
  held_ = latched_ = 0;
}
