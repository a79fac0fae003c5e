// The save's block of Larvium's own, "LV-RUN.DAT": what the following ticks
// and the run's outputs depend on that the seven blocks of the saved layout
// lack, so that a continued world runs on exactly as the world would have
// run unbroken.  A reader of the saved layout finds blocks by name and passes
// over it; a file without it continues as before.
//
// Layout (little-endian), kRunBlockBytes long:
//   0  4  "LVRN"
//   4  2  format, 1
//   6  2  flags: bit 0 the generator is held
//   8  8  the generator's state
//  16  4  TickCount when written (the block belongs to that state block)
//  20  4  the next lineage id
//  24  2  lineage records that follow (live bugs, by ascending slot)
//  26 16  births since the statistics' last line, by Diet code (4 x 32-bit)
//  42 16  deaths since that line, by Diet code
//  58  6  zeros
//  64  8  the seed the generator's sequence began from
//  72     records of 16 bytes: slot (16-bit), id, mother, father (32-bit),
//         then 16 bits: generation (bits 13..0), bit 14 a root (no parents:
//         the mother field holds the tick it hatched in, the father field
//         all ones), bit 15 hatched in the tick before its first own tick.
//         A bug with parents hatched at TickCount - age + bit 15.
//  then zeros to the block's end
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/world.h"

constexpr const char* kRunBlockName = "LV-RUN.DAT";
constexpr size_t kRunBlockHeaderBytes = 72;
constexpr size_t kRunBlockRecordBytes = 16;
constexpr size_t kRunBlockBytes = kRunBlockHeaderBytes + 4000 * kRunBlockRecordBytes;  // 64072

// What the block held when the last file was loaded.
struct LoadedRunBlock {
  bool present = false;       // a well-formed block of this state block
  bool hasGenerator = false;  // and its generator state
  uint64_t generator = 0;
  uint64_t seed = 0;
};

// From the Lineage table, the generator and the tick count.
void EncodeRunBlock(const World& world, uint8_t block[kRunBlockBytes]);
// Into the Lineage table (after the bug tables and the state block are in
// memory and repaired): a live bug the block does not name becomes a root.
// False, with the table rooted afresh, when the block is not one of this
// state (another tick, a slot out of order or free, a bad magic).
bool DecodeRunBlock(World& world, const uint8_t* block, size_t size, LoadedRunBlock* loaded);
