/*
 * Checks the general little-endian reader and writer and their fixed-width forms against
 * hand-written bytes, so a mistake shared by a reader and its writer cannot cancel out.
 */
#include "gfx/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each value against the bytes a file holds for it, both ways, and a write
// touches its own bytes only.
TEST(ByteOrder, NumbersAreLowByteFirst) {
  const struct {
    int width;
    uint32_t value;
    uint8_t bytes[4];
  } cases[] = {
      {1, 0xA5, {0xA5}},
      {2, 0x0102, {0x02, 0x01}},
      {2, 0xFFFE, {0xFE, 0xFF}},  // -2 as a signed 16-bit value
      {4, 0x01020304, {0x04, 0x03, 0x02, 0x01}},
      {4, 0x80000000, {0x00, 0x00, 0x00, 0x80}},
  };
  for (const auto& c : cases) {
    // Room for the widest value and a guard byte on each side: width 4 fills buffer[1] to
    // buffer[4], and buffer[0] and buffer[5] must stay 0xEE.
    uint8_t buffer[6];
    std::memset(buffer, 0xEE, sizeof buffer);
    WriteLE(buffer + 1, c.width, c.value);
    EXPECT_EQ(0, std::memcmp(buffer + 1, c.bytes, c.width)) << c.value;
    EXPECT_EQ(buffer[0], 0xEE) << c.value;
    EXPECT_EQ(buffer[1 + c.width], 0xEE) << c.value;
    EXPECT_EQ(ReadLE(c.bytes, c.width), c.value) << c.value;
    if (c.width == 2) {
      EXPECT_EQ(ReadLE16(c.bytes), c.value);
      std::memset(buffer, 0, sizeof buffer);
      WriteLE16(buffer, static_cast<uint16_t>(c.value));
      EXPECT_EQ(0, std::memcmp(buffer, c.bytes, 2)) << c.value;
    }
    if (c.width == 4) {
      EXPECT_EQ(ReadLE32(c.bytes), c.value);
      std::memset(buffer, 0, sizeof buffer);
      WriteLE32(buffer, c.value);
      EXPECT_EQ(0, std::memcmp(buffer, c.bytes, 4)) << c.value;
    }
  }
  // Too wide for the table's uint32_t, so checked apart; the last byte, 0x81, becomes the highest
  // and sets bit 63.
  const uint8_t eight[8] = {8, 7, 6, 5, 4, 3, 2, 0x81};
  EXPECT_EQ(ReadLE64(eight), 0x8102030405060708u);
  uint8_t written[8] = {};
  WriteLE64(written, 0x8102030405060708u);
  EXPECT_EQ(0, std::memcmp(written, eight, 8));
  // The bytes combine to 0xFFFE, 65534 unsigned; the cast to int16_t makes it -2.
  const uint8_t minusTwo[2] = {0xFE, 0xFF};
  EXPECT_EQ(static_cast<int16_t>(ReadLE16(minusTwo)), -2);
}

}  // namespace
