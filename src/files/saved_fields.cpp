// The values of a saved field: little-endian in the block, of their own type
// in memory (reached through memcpy, as the records are packed), and brought
// into range on loading.
#include "files/saved_fields.h"

#include <cstring>

#include "files/saved_simulation.h"
#include "gfx/byte_order.h"

static_assert(sizeof(bool) == 1, "a flag in memory is one byte, like its saved value");

namespace {

// The bits of value i of a field in memory.
uint32_t BitsAt(const void* memory, int width, int i) {
  const uint8_t* at = static_cast<const uint8_t*>(memory) + width * i;
  if (width == 1) return *at;
  if (width == 2) {
    uint16_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void PutBitsAt(void* memory, int width, int i, uint32_t bits) {
  uint8_t* at = static_cast<uint8_t*>(memory) + width * i;
  if (width == 1) {
    *at = static_cast<uint8_t>(bits);
  } else if (width == 2) {
    const uint16_t v = static_cast<uint16_t>(bits);
    std::memcpy(at, &v, sizeof v);
  } else {
    std::memcpy(at, &bits, sizeof bits);
  }
}

int64_t ValueOf(SavedType type, uint32_t bits) {
  switch (type) {
    case SavedType::kS16:
      return static_cast<int16_t>(bits);
    case SavedType::kS32:
      return static_cast<int32_t>(bits);
    default:
      return bits;
  }
}

// The file's version is this text or older.
bool VersionUpTo(const uint8_t* version, const char* text) {
  return CompareVersionText(version, text) <= 0;
}

// The value as the repair leaves it.
int64_t Repaired(const Repair& r, int64_t value, const RepairContext& context) {
  const int64_t high = r.highOfBug != nullptr ? r.highOfBug(context.bug) : r.high;
  switch (r.kind) {
    case Repair::Kind::kKeep:
      return value;
    case Repair::Kind::kClamp:
      if (value < r.low) value = r.low;
      return value > high ? high : value;
    case Repair::Kind::kReplaceOutside:
      return value < r.low || value > high ? r.replacement : value;
    case Repair::Kind::kMask:
      return value & high;
  }
  return value;
}

}  // namespace

void EncodeValues(SavedType type, int count, const void* memory, uint8_t* bytes) {
  const int width = SavedWidth(type);
  for (int i = 0; i < count; ++i) {
    uint32_t bits = BitsAt(memory, width, i);
    if (type == SavedType::kFlag) bits = bits != 0 ? 1 : 0;
    WriteLE(bytes + width * i, width, bits);
  }
}

void DecodeValues(SavedType type, int count, const uint8_t* bytes, void* memory) {
  const int width = SavedWidth(type);
  for (int i = 0; i < count; ++i) {
    uint32_t bits = ReadLE(bytes + width * i, width);
    if (type == SavedType::kFlag) bits = bits != 0 ? 1 : 0;
    PutBitsAt(memory, width, i, bits);
  }
}

void RepairValues(const Repair& repair, SavedType type, int count, void* memory,
                  const void* newWorld, RepairContext& context) {
  const int width = SavedWidth(type);
  const int bytes = width * count;
  if (repair.lackedUpTo != nullptr && VersionUpTo(context.version, repair.lackedUpTo)) {
    std::memset(memory, 0, bytes);
  }
  // Files from before the field existed hold zeros there: not damage, so it
  // is told nowhere.
  if (repair.absentWhenZeroAt >= 0 && newWorld != nullptr &&
      ReadLE16(context.block + repair.absentWhenZeroAt) == 0) {
    std::memcpy(memory, newWorld, bytes);
  }
  if (repair.kind == Repair::Kind::kKeep || (repair.liveOnly && !context.live)) return;
  for (int i = 0; i < count; ++i) {
    const int64_t value = ValueOf(type, BitsAt(memory, width, i));
    const int64_t repaired = Repaired(repair, value, context);
    if (repaired == value) continue;
    PutBitsAt(memory, width, i, static_cast<uint32_t>(repaired));
    context.changed[static_cast<int>(repair.line)] += 1;
  }
}
