#include "files/run_block.h"

#include <cstring>

#include "program/random.h"
#include "sim/lineage.h"
#include "sim/world.h"

namespace {

constexpr uint16_t kFormat = 1;
constexpr uint16_t kHasGenerator = 1;
constexpr uint16_t kRootFlag = 1u << 14;
constexpr uint16_t kFirstTickFlag = 1u << 15;
constexpr uint16_t kGenerationMask = kRootFlag - 1;

void Put16(uint8_t* at, uint16_t v) {
  for (int i = 0; i < 2; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(uint8_t* at, uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}
uint32_t Get32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | at[i];
  return v;
}
uint64_t Get64(const uint8_t* at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

// TickCount - age, the tick a bug of that age hatched in if it had no tick
// of its own in the tick it hatched in.
int64_t HatchedIfLate(const World& world, int n) {
  return static_cast<int64_t>(world.TickCount) - world.Bugs[n].age;
}

}  // namespace

void EncodeRunBlock(const World& world, uint8_t block[kRunBlockBytes]) {
  const LineageTable& lineage = world.Lineage;
  std::memset(block, 0, kRunBlockBytes);
  std::memcpy(block, "LVRN", 4);
  Put16(block + 4, kFormat);
  Put16(block + 6, kHasGenerator);
  Put64(block + 8, world.Rng.counter);
  Put32(block + 16, world.TickCount);
  Put32(block + 20, lineage.nextId);
  for (int d = 0; d < 4; ++d) {
    Put32(block + 26 + 4 * d, lineage.ledger.birthsSinceLine[d]);
    Put32(block + 42 + 4 * d, lineage.ledger.deathsSinceLine[d]);
  }
  uint16_t records = 0;
  uint8_t* at = block + kRunBlockHeaderBytes;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    const LineageEntry& e = lineage.bug[n];
    const int64_t late = HatchedIfLate(world, n);
    const int64_t early = static_cast<int64_t>(e.origin) - late;  // 0 or 1 for an offspring
    const bool root = e.mother == kNoParent || e.father == kNoParent || early < 0 || early > 1;
    uint16_t bits =
        static_cast<uint16_t>(e.generation < kGenerationMask ? e.generation : kGenerationMask);
    Put16(at, static_cast<uint16_t>(n));
    Put32(at + 2, e.id);
    if (root) {
      // The tick it hatched in cannot be had from its age.
      bits |= kRootFlag;
      Put32(at + 6, e.origin);
      Put32(at + 10, kNoParent);
    } else {
      if (early == 1) bits |= kFirstTickFlag;
      Put32(at + 6, e.mother);
      Put32(at + 10, e.father);
    }
    Put16(at + 14, bits);
    at += kRunBlockRecordBytes;
    ++records;
  }
  Put16(block + 24, records);
  Put64(block + 64, StartSeed());
}

bool DecodeRunBlock(World& world, const uint8_t* block, size_t size, LoadedRunBlock* loaded) {
  *loaded = LoadedRunBlock{};
  ResetLineage(world);
  LineageTable& lineage = world.Lineage;
  const auto refuse = [&world] {
    ResetLineage(world);
    RootLivingBugs(world);
    return false;
  };
  if (block == nullptr || size < kRunBlockHeaderBytes || std::memcmp(block, "LVRN", 4) != 0 ||
      Get16(block + 4) != kFormat || Get32(block + 16) != world.TickCount) {
    return refuse();
  }
  const size_t records = Get16(block + 24);
  if (records > kMaxBugs || kRunBlockHeaderBytes + records * kRunBlockRecordBytes > size) {
    return refuse();
  }
  lineage.nextId = Get32(block + 20);
  for (int d = 0; d < 4; ++d) {
    lineage.ledger.birthsSinceLine[d] = Get32(block + 26 + 4 * d);
    lineage.ledger.deathsSinceLine[d] = Get32(block + 42 + 4 * d);
  }
  bool named[kBugSlots] = {};
  int previous = 0;
  const uint8_t* at = block + kRunBlockHeaderBytes;
  for (size_t r = 0; r < records; ++r, at += kRunBlockRecordBytes) {
    const int n = Get16(at);
    if (n <= previous || n > kMaxBugs || world.Bugs[n].hp == 0) return refuse();
    previous = n;
    named[n] = true;
    LineageEntry& e = lineage.bug[n];
    const uint16_t bits = Get16(at + 14);
    e.id = Get32(at + 2);
    e.generation = bits & kGenerationMask;
    if (bits & kRootFlag) {
      e.mother = e.father = kNoParent;
      e.origin = Get32(at + 6);
    } else {
      e.mother = Get32(at + 6);
      e.father = Get32(at + 10);
      const int64_t origin = HatchedIfLate(world, n) + ((bits & kFirstTickFlag) ? 1 : 0);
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
  loaded->present = true;
  loaded->hasGenerator = (Get16(block + 6) & kHasGenerator) != 0;
  loaded->generator = Get64(block + 8);
  loaded->seed = Get64(block + 64);
  return true;
}
