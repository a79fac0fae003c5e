// The key buffer: extended keys read as two bytes, and a full buffer drops keys.
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(KeyBuffer, ExtendedKeyReadsAsZeroThenScanCode) {
  KeyBuffer buffer;
  EXPECT_FALSE(buffer.Available());
  EXPECT_EQ(buffer.ReadByte(), -1);
  buffer.Push({'x', false});
  buffer.Push({kScanUp, true});
  buffer.Push({kKeyEnter, false});
  EXPECT_EQ(buffer.ReadByte(), 'x');
  EXPECT_EQ(buffer.ReadByte(), 0);
  EXPECT_TRUE(buffer.Available());  // the scan code still waits
  EXPECT_EQ(buffer.ReadByte(), kScanUp);
  EXPECT_EQ(buffer.ReadByte(), kKeyEnter);
  EXPECT_FALSE(buffer.Available());
}

TEST(KeyBuffer, FullBufferDropsFurtherKeysAndClearDiscardsAll) {
  KeyBuffer buffer;
  for (size_t i = 0; i < KeyBuffer::kCapacity; ++i) {
    EXPECT_TRUE(buffer.Push({static_cast<uint8_t>('a' + i), false}));
  }
  EXPECT_FALSE(buffer.Push({'!', false}));
  for (size_t i = 0; i < KeyBuffer::kCapacity; ++i) EXPECT_EQ(buffer.ReadByte(), 'a' + int(i));
  EXPECT_EQ(buffer.ReadByte(), -1);  // the dropped key never appears

  // Clearing between the two bytes of an extended key discards the scan code.
  buffer.Push({kScanF1, true});
  buffer.Push({'b', false});
  EXPECT_EQ(buffer.ReadByte(), 0);
  buffer.Clear();
  EXPECT_FALSE(buffer.Available());
  EXPECT_EQ(buffer.ReadByte(), -1);
}

}  // namespace
