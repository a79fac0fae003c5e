/*
 * Turns queued keys into bytes: an extended key with code 72 reads as 0, then as 72 from
 * pendingScan_, before the next key is taken.
 */
#include "platform/key_buffer.h"

bool KeyBuffer::Push(DosKey key) {
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(key);
  return true;
}

int KeyBuffer::ReadByte() {
  if (pendingScan_ >= 0) {
    int scan = pendingScan_;
    pendingScan_ = -1;
    return scan;
  }
  if (keys_.empty()) return -1;
  DosKey key = keys_.front();
  keys_.pop_front();
  if (!key.extended) return key.code;
  pendingScan_ = key.code;
  return 0;
}

void KeyBuffer::Clear() {
  keys_.clear();
  pendingScan_ = -1;
}
