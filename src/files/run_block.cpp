/*
 * Packs the lineage table, tick count and random generator state into one fixed-size block, and
 * rebuilds the lineage table from such a block. Both directions work out an offspring's hatching
 * tick from TickCount and the bug's age, so decoding needs the bug table and tick count already in
 * place. Decoding hands the generator's state and seed back through LoadedRunBlock instead of
 * storing them in the world.
 */
#include "files/run_block.h"

#include <cstring>

#include "gfx/byte_order.h"
#include "program/random.h"
#include "sim/lineage.h"
#include "sim/world.h"

namespace {

constexpr uint16_t kFormat = 1;
constexpr uint16_t kHasGenerator = 1;
constexpr uint16_t kRootFlag = 1u << 14;
constexpr uint16_t kFirstTickFlag = 1u << 15;
constexpr uint16_t kGenerationMask = kRootFlag - 1;

// TickCount - age, the tick a bug of that age hatched in if it had no tick
// of its own in the tick it hatched in.
int64_t HatchedIfLate(const World& world, int n) {
  // Widened to signed 64 bits so that an age above TickCount gives a negative tick instead of
  // wrapping.
  return static_cast<int64_t>(world.TickCount) - world.Bugs[n].age;
}

}  // namespace

void EncodeRunBlock(const World& world, uint8_t block[kRunBlockBytes]) {
  const LineageTable& lineage = world.Lineage;
  std::memset(block, 0, kRunBlockBytes);
  std::memcpy(block, "LVRN", 4);
  WriteLE16(block + 4, kFormat);
  WriteLE16(block + 6, kHasGenerator);
  WriteLE64(block + 8, world.Rng.counter);
  WriteLE32(block + 16, world.TickCount);
  WriteLE32(block + 20, lineage.nextId);
  for (int d = 0; d < 4; ++d) {
    WriteLE32(block + 26 + 4 * d, lineage.ledger.birthsSinceLine[d]);
    WriteLE32(block + 42 + 4 * d, lineage.ledger.deathsSinceLine[d]);
  }
  uint16_t records = 0;
  uint8_t* at = block + kRunBlockHeaderBytes;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    const LineageEntry& e = lineage.bug[n];
    const int64_t late = HatchedIfLate(world, n);
    const int64_t early = static_cast<int64_t>(e.origin) - late;  // 0 or 1 for an offspring
    // Age can stand in for the origin only when early is 0 or 1. At TickCount 100 and age 10, late
    // is 90: origin 91 gives early 1 and sets bit 15, while origin 95 gives 5, so the bug is
    // written as a root and its parents' ids are dropped.
    const bool root = e.mother == kNoParent || e.father == kNoParent || early < 0 || early > 1;
    // Capped at 16383 so that a high generation cannot spill into the two flag bits.
    uint16_t bits =
        static_cast<uint16_t>(e.generation < kGenerationMask ? e.generation : kGenerationMask);
    WriteLE16(at, static_cast<uint16_t>(n));
    WriteLE32(at + 2, e.id);
    if (root) {
      // The tick it hatched in cannot be had from its age.
      bits |= kRootFlag;
      WriteLE32(at + 6, e.origin);
      WriteLE32(at + 10, kNoParent);
    } else {
      if (early == 1) bits |= kFirstTickFlag;
      WriteLE32(at + 6, e.mother);
      WriteLE32(at + 10, e.father);
    }
    WriteLE16(at + 14, bits);
    at += kRunBlockRecordBytes;
    ++records;
  }
  WriteLE16(block + 24, records);
  WriteLE64(block + 64, StartSeed());
}

bool DecodeRunBlock(World& world, const uint8_t* block, size_t size, LoadedRunBlock* loaded) {
  *loaded = LoadedRunBlock{};
  ResetLineage(world);
  LineageTable& lineage = world.Lineage;
  // The record checks can fail with the table partly filled, so it is cleared again before
  // rooting.
  const auto refuse = [&world] {
    ResetLineage(world);
    RootLivingBugs(world);
    return false;
  };
  // The pointer and size tests come first because the reads after them need a full header.
  if (block == nullptr || size < kRunBlockHeaderBytes || std::memcmp(block, "LVRN", 4) != 0 ||
      ReadLE16(block + 4) != kFormat || ReadLE32(block + 16) != world.TickCount) {
    return refuse();
  }
  const size_t records = ReadLE16(block + 24);
  if (records > kMaxBugs || kRunBlockHeaderBytes + records * kRunBlockRecordBytes > size) {
    return refuse();
  }
  lineage.nextId = ReadLE32(block + 20);
  for (int d = 0; d < 4; ++d) {
    lineage.ledger.birthsSinceLine[d] = ReadLE32(block + 26 + 4 * d);
    lineage.ledger.deathsSinceLine[d] = ReadLE32(block + 42 + 4 * d);
  }
  bool named[kBugSlots] = {};
  int previous = 0;
  const uint8_t* at = block + kRunBlockHeaderBytes;
  for (size_t r = 0; r < records; ++r, at += kRunBlockRecordBytes) {
    const int n = ReadLE16(at);
    // As previous starts at 0, this also refuses slot 0 and duplicates.
    if (n <= previous || n > kMaxBugs || world.Bugs[n].hp == 0) return refuse();
    previous = n;
    named[n] = true;
    LineageEntry& e = lineage.bug[n];
    const uint16_t bits = ReadLE16(at + 14);
    e.id = ReadLE32(at + 2);
    e.generation = bits & kGenerationMask;
    if (bits & kRootFlag) {
      e.mother = e.father = kNoParent;
      e.origin = ReadLE32(at + 6);
    } else {
      e.mother = ReadLE32(at + 6);
      e.father = ReadLE32(at + 10);
      const int64_t origin = HatchedIfLate(world, n) + ((bits & kFirstTickFlag) ? 1 : 0);
      // Tick 5 with age 8 gives -3, which is stored as 0.
      e.origin = static_cast<uint32_t>(origin < 0 ? 0 : origin);
    }
  }
  // A live bug the block does not name (the file was edited) starts a line
  // of its own.
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0 || named[n]) continue;
    lineage.bug[n] = LineageEntry{};
    lineage.bug[n].id = lineage.nextId++;
    lineage.bug[n].origin = world.TickCount;
  }
  // Filled only after the last check, so a refused block leaves the defaults.
  loaded->present = true;
  loaded->hasGenerator = (ReadLE16(block + 6) & kHasGenerator) != 0;
  loaded->generator = ReadLE64(block + 8);
  loaded->seed = ReadLE64(block + 64);
  return true;
}
