// The mouse buttons as the program sees them, with quick clicks held down
// until the program has had a chance to see them.
//
// The program looks at the buttons once per clock tick (18.2 a second).  A
// click that is released sooner than kShortestClickUs after its press is
// still reported down until that long after the press, so that it is never
// lost between two looks; a longer click is reported as it happened.
#pragma once

#include <cstdint>

class ClickLatch {
 public:
  static constexpr uint64_t kShortestClickUs = 60000;

  // Buttons as the driver numbers them: 1 left, 2 right, 4 middle.
  void Press(int bit, uint64_t nowUs);
  void Release(int bit, uint64_t nowUs);
  // Lets go of the quick clicks whose time is up.
  void Expire(uint64_t nowUs);
  // Forgets every button (the focus went elsewhere, the display closed).
  void Clear();

  // The buttons to report now.
  int Buttons() const { return held_ | latched_; }
  // A quick click is being held down for the program.
  bool Latched() const { return latched_ != 0; }

 private:
  static int IndexOf(int bit);

  int held_ = 0;
  int latched_ = 0;
  uint64_t pressedAtUs_[3] = {};
};
