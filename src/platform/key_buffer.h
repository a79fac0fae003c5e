// The keyboard buffer of the backends with a real keyboard, sized like the PC
// BIOS buffer.
//
// It holds whole keys; an extended key is one entry that is read as two bytes,
// 0 and then its scan code.  When the buffer is full further keys are lost, as
// they were on the machines the program was written for, so a held key cannot
// pile up a backlog that runs on after it is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// One key of the key buffer: a character, or an extended key (read as 0, then
// the scan code).
struct DosKey {
  uint8_t code = 0;
  bool extended = false;
  bool operator==(const DosKey&) const = default;
};

class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 16;

  // False (the key is dropped) when the buffer is full.
  bool Push(DosKey key);
  // True while a key or the scan code of an extended key waits.
  bool Available() const { return pendingScan_ >= 0 || !keys_.empty(); }
  // The next byte, or -1 when nothing waits.
  int ReadByte();
  void Clear();

 private:
  std::deque<DosKey> keys_;
  int pendingScan_ = -1;  // second byte of the extended key last read
};
