// Little-endian numbers in byte buffers: every file the program reads or
// writes (the block container, the saved simulation, the fonts, the image
// file and the tools that build them) holds its numbers low byte first,
// whatever the machine's own order.  Signed values go through the unsigned
// ones of the same width (two's complement).
#pragma once

#include <cstdint>

inline uint16_t ReadLE16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline uint32_t ReadLE32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

inline void WriteLE16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

inline void WriteLE32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint64_t ReadLE64(const uint8_t* at) {
  return ReadLE32(at) | static_cast<uint64_t>(ReadLE32(at + 4)) << 32;
}

inline void WriteLE64(uint8_t* at, uint64_t v) {
  WriteLE32(at, static_cast<uint32_t>(v));
  WriteLE32(at + 4, static_cast<uint32_t>(v >> 32));
}

// A number of 1 to 4 bytes, for formats whose widths come from a table.
inline uint32_t ReadLE(const uint8_t* at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | at[i];
  return v;
}

inline void WriteLE(uint8_t* at, int width, uint32_t v) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
