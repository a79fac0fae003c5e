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

// The value as the repair leaves it in the record of bug n.
int64_t Repaired(const Repair& r, int64_t value, const RepairContext& context, int n) {
  const int64_t high = r.highOfBug != nullptr ? r.highOfBug(*context.world, n) : r.high;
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

template <typename T>
void EncodeTyped(const SavedColumn& c, uint8_t* bytes, bool flag) {
  for (int n = 0; n < c.records; ++n) {
    const uint8_t* from = static_cast<const uint8_t*>(c.memory) + c.memoryStride * n;
    uint8_t* to = bytes + c.bytesStride * n;
    for (int i = 0; i < c.count; ++i) {
      T v;
      std::memcpy(&v, from + sizeof(T) * i, sizeof v);
      if (flag) v = v != 0 ? 1 : 0;
      WriteLE(to + sizeof(T) * i, sizeof(T), v);
    }
  }
}

template <typename T>
void DecodeTyped(const SavedColumn& c, const uint8_t* bytes, bool flag) {
  for (int n = 0; n < c.records; ++n) {
    uint8_t* to = static_cast<uint8_t*>(c.memory) + c.memoryStride * n;
    const uint8_t* from = bytes + c.bytesStride * n;
    for (int i = 0; i < c.count; ++i) {
      T v = static_cast<T>(ReadLE(from + sizeof(T) * i, sizeof(T)));
      if (flag) v = v != 0 ? 1 : 0;
      std::memcpy(to + sizeof(T) * i, &v, sizeof v);
    }
  }
}

// Calls f with a zero of the unsigned type as wide as the type's values.
template <typename F>
void ByWidth(SavedType type, F f) {
  switch (SavedWidth(type)) {
    case 1:
      return f(uint8_t{0});
    case 2:
      return f(uint16_t{0});
    default:
      return f(uint32_t{0});
  }
}

}  // namespace

void EncodeColumn(const SavedColumn& c, uint8_t* bytes) {
  ByWidth(c.type,
          [&](auto zero) { EncodeTyped<decltype(zero)>(c, bytes, c.type == SavedType::kFlag); });
}

void DecodeColumn(const SavedColumn& c, const uint8_t* bytes) {
  ByWidth(c.type,
          [&](auto zero) { DecodeTyped<decltype(zero)>(c, bytes, c.type == SavedType::kFlag); });
}

void RepairColumn(const Repair& repair, const SavedColumn& c, const void* newWorld,
                  RepairContext& context) {
  const int width = SavedWidth(c.type);
  const size_t bytes = static_cast<size_t>(width) * c.count;
  const bool lacked =
      repair.lackedUpTo != nullptr && VersionUpTo(context.version, repair.lackedUpTo);
  // Files from before the field existed hold zeros there: not damage, so it
  // is told nowhere.
  const bool absent = repair.absentWhenZeroAt >= 0 && newWorld != nullptr &&
                      ReadLE16(context.block + repair.absentWhenZeroAt) == 0;
  if (repair.kind == Repair::Kind::kKeep && !lacked && !absent) return;
  for (int n = 0; n < c.records; ++n) {
    uint8_t* memory = static_cast<uint8_t*>(c.memory) + c.memoryStride * n;
    if (lacked) std::memset(memory, 0, bytes);
    if (absent) std::memcpy(memory, newWorld, bytes);
    if (repair.kind == Repair::Kind::kKeep) continue;
    if (repair.liveOnly && !(context.live != nullptr && context.live[n])) continue;
    for (int i = 0; i < c.count; ++i) {
      const int64_t value = ValueOf(c.type, BitsAt(memory, width, i));
      const int64_t repaired = Repaired(repair, value, context, n);
      if (repaired == value) continue;
      PutBitsAt(memory, width, i, static_cast<uint32_t>(repaired));
      context.changed[static_cast<int>(repair.line)] += 1;
    }
  }
}
