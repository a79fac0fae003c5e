// A saved block described once: a table of its fields, each with its offset
// in the block, the width of its values, where it lives in memory and what a
// load does with a value that is out of range or that an older file lacks.
// Saving, loading and repairing all walk the same table, so a field is named
// in one place; nothing depends on how the compiler lays out a struct.
//
// A row is made with Field (offset, repair and a capture-less lambda that
// gives the field's address in the block's owner) or, for the packed bug
// records, Member (a pointer to the record's member, offset and repair).  The
// type, and the number of values of an array, come from the field itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

struct World;

// How a value is held in the file: its width and how it reads.  A flag is
// one byte, saved as 0 or 1 and read as set when the byte is not 0.
enum class SavedType : uint8_t { kFlag, kU8, kU16, kS16, kU32, kS32 };

// The report lines that repaired values count towards, in the order a load
// tells them; a silent repair is told nowhere.
enum class RepairLine : uint8_t { kSilent, kView, kCounts, kParameters, kLinks, kCodes, kLive };
constexpr int kRepairLines = 7;

// What a load does to each value of a field.  Older files first: a field
// the file's version lacked is cleared, and one that files from before it
// existed hold as zeros takes its new-world value; then the value is brought
// into range.
struct Repair {
  enum class Kind : uint8_t {
    kKeep,            // every value is valid
    kClamp,           // into low..high
    kReplaceOutside,  // outside low..high it becomes `replacement`
    kMask,            // only the bits of `high` are kept
  };
  Kind kind = Kind::kKeep;
  RepairLine line = RepairLine::kSilent;
  int32_t low = 0;
  int32_t high = 0;
  int32_t replacement = 0;
  // The bug's own bound, in place of high.
  int32_t (*highOfBug)(const World& world, int bug) = nullptr;
  bool liveOnly = false;             // only in the records of live bugs
  const char* lackedUpTo = nullptr;  // files of this version or older lack it
  // Where files from before the field existed hold a 16-bit zero (an
  // offset in the block), or -1.
  int absentWhenZeroAt = -1;

  constexpr Repair ForLiveBugs() const {
    Repair r = *this;
    r.liveOnly = true;
    return r;
  }
  constexpr Repair LackedUpTo(const char* version) const {
    Repair r = *this;
    r.lackedUpTo = version;
    return r;
  }
  constexpr Repair NewWorldWhenZeroAt(int at) const {
    Repair r = *this;
    r.absentWhenZeroAt = at;
    return r;
  }
};

constexpr Repair Keep() {
  return Repair{};
}
constexpr Repair Clamp(int32_t low, int32_t high, RepairLine line) {
  return Repair{Repair::Kind::kClamp, line, low, high};
}
// Into low and the bug's own bound.
constexpr Repair Clamp(int32_t low, int32_t (*highOfBug)(const World&, int bug), RepairLine line) {
  Repair r = Clamp(low, 0, line);
  r.highOfBug = highOfBug;
  return r;
}
constexpr Repair ReplaceOutside(int32_t low, int32_t high, int32_t replacement, RepairLine line) {
  return Repair{Repair::Kind::kReplaceOutside, line, low, high, replacement};
}
constexpr Repair Mask(int32_t bits, RepairLine line) {
  return Repair{Repair::Kind::kMask, line, 0, bits};
}

// One row of a table.
template <typename Owner>
struct SavedField {
  uint16_t at = 0;  // offset in the block (in the record)
  SavedType type = SavedType::kU8;
  uint16_t count = 1;  // values side by side, as an array holds them
  // The field's address in its owner; none for bytes nobody reads, which are
  // saved as zeros.
  void* (*locate)(Owner&) = nullptr;
  Repair repair = {};
  // The field's values in a new world, for files from before it existed.
  const void* (*newWorld)() = nullptr;
  // Bytes kept for later use: cleared in memory by a save, so saved as zeros.
  bool clearedOnSave = false;
};

constexpr int SavedWidth(SavedType type) {
  switch (type) {
    case SavedType::kFlag:
    case SavedType::kU8:
      return 1;
    case SavedType::kU16:
    case SavedType::kS16:
      return 2;
    case SavedType::kU32:
    case SavedType::kS32:
      return 4;
  }
  return 1;
}

template <typename T>
constexpr SavedType SavedTypeOf() {
  using U = std::remove_cv_t<std::remove_all_extents_t<T>>;
  if constexpr (std::is_same_v<U, bool>)
    return SavedType::kFlag;
  else if constexpr (std::is_same_v<U, uint8_t>)
    return SavedType::kU8;
  else if constexpr (std::is_same_v<U, uint16_t>)
    return SavedType::kU16;
  else if constexpr (std::is_same_v<U, int16_t>)
    return SavedType::kS16;
  else if constexpr (std::is_same_v<U, uint32_t>)
    return SavedType::kU32;
  else if constexpr (std::is_same_v<U, int32_t>)
    return SavedType::kS32;
  else
    static_assert(sizeof(U) == 0, "a saved field holds 8, 16 or 32-bit integers or flags");
}

template <typename T>
constexpr uint16_t SavedCountOf() {
  return static_cast<uint16_t>(sizeof(T) / sizeof(std::remove_all_extents_t<T>));
}

namespace saved_fields_detail {
template <typename F>
struct LocateOf : LocateOf<decltype(&F::operator())> {};
template <typename C, typename R, typename A>
struct LocateOf<R (C::*)(A&) const> {
  using Owner = A;
  using Value = std::remove_pointer_t<R>;
};
}  // namespace saved_fields_detail

// A field of the block's owner: `locate` is a capture-less lambda taking the
// owner by reference and giving the field's address.
template <typename Locate>
constexpr auto Field(uint16_t at, Repair repair, Locate) {
  using Traits = saved_fields_detail::LocateOf<Locate>;
  using Owner = typename Traits::Owner;
  using Value = typename Traits::Value;
  SavedField<Owner> field;
  field.at = at;
  field.type = SavedTypeOf<Value>();
  field.count = SavedCountOf<Value>();
  field.locate = [](Owner& owner) -> void* { return Locate{}(owner); };
  field.repair = repair;
  return field;
}

// A member of a packed record.  Its bytes are reached through memcpy only, so
// an unaligned member is never read through a typed pointer.
template <auto kMember, typename Record, typename Value>
constexpr SavedField<Record> MemberOf(Value Record::*, uint16_t at, Repair repair) {
  SavedField<Record> field;
  field.at = at;
  field.type = SavedTypeOf<Value>();
  field.count = SavedCountOf<Value>();
  field.locate = [](Record& record) -> void* { return &(record.*kMember); };
  field.repair = repair;
  return field;
}
template <auto kMember>
constexpr auto Member(uint16_t at, Repair repair = {}) {
  return MemberOf<kMember>(kMember, at, repair);
}

// Bytes nobody reads: written as zeros.
template <typename Owner>
constexpr SavedField<Owner> Reserved(uint16_t at, uint16_t count) {
  SavedField<Owner> field;
  field.at = at;
  field.count = count;
  return field;
}

// What a repair reads besides the field, and what it counted.
struct RepairContext {
  const World* world = nullptr;      // the world loaded, for the bugs' own bounds
  const uint8_t* version = nullptr;  // the file's version text
  const uint8_t* block = nullptr;    // the block as the file holds it
  size_t found = 0;                  // and how many of its bytes the file held
  const bool* live = nullptr;        // by record number: the record is a live bug's
  int changed[kRepairLines] = {};    // values changed, by report line
};

// One field in a run of records side by side (a single owner is a run of
// one): its place in the first record in memory, and the strides from one
// record to the next in memory and in the block.  The record number is the
// bug number.
struct SavedColumn {
  SavedType type;
  int count;
  void* memory;
  size_t memoryStride;
  size_t bytesStride;
  int records;
};

void EncodeColumn(const SavedColumn& column, uint8_t* bytes);
void DecodeColumn(const SavedColumn& column, const uint8_t* bytes);
void RepairColumn(const Repair& repair, const SavedColumn& column, const void* newWorld,
                  RepairContext& context);

template <typename Owner>
SavedColumn ColumnOf(const SavedField<Owner>& f, Owner* owners, int records, size_t recordBytes) {
  return SavedColumn{f.type, f.count, f.locate(owners[0]), sizeof(Owner), recordBytes, records};
}

// The records owners[0..records-1] into a block of records of recordBytes
// bytes each, and back.
template <typename Owner>
void EncodeRecords(std::span<const SavedField<Owner>> table, const Owner* owners, int records,
                   size_t recordBytes, uint8_t* block) {
  for (const SavedField<Owner>& f : table) {
    if (f.locate == nullptr) {
      for (int n = 0; n < records; ++n)
        for (int i = 0; i < f.count; ++i) block[recordBytes * n + f.at + i] = 0;
      continue;
    }
    // Encoding only reads through the field's address.
    EncodeColumn(ColumnOf(f, const_cast<Owner*>(owners), records, recordBytes), block + f.at);
  }
}

template <typename Owner>
void DecodeRecords(std::span<const SavedField<Owner>> table, const uint8_t* block, Owner* owners,
                   int records, size_t recordBytes) {
  for (const SavedField<Owner>& f : table) {
    if (f.locate != nullptr) DecodeColumn(ColumnOf(f, owners, records, recordBytes), block + f.at);
  }
}

template <typename Owner>
void RepairRecords(std::span<const SavedField<Owner>> table, Owner* owners, int records,
                   RepairContext& context) {
  for (const SavedField<Owner>& f : table) {
    if (f.locate == nullptr) continue;
    RepairColumn(f.repair, ColumnOf(f, owners, records, 0), f.newWorld ? f.newWorld() : nullptr,
                 context);
  }
}

// The reserved bytes in memory cleared, as a save does before it encodes.
template <typename Owner>
void ClearReservedFields(std::span<const SavedField<Owner>> table, Owner* owners, int records) {
  for (const SavedField<Owner>& f : table) {
    if (!f.clearedOnSave) continue;
    for (int n = 0; n < records; ++n) {
      uint8_t* memory = static_cast<uint8_t*>(f.locate(owners[n]));
      for (int i = 0; i < f.count * SavedWidth(f.type); ++i) memory[i] = 0;
    }
  }
}

// A block of one owner.
template <typename Owner>
void EncodeFields(std::span<const SavedField<Owner>> table, Owner& owner, uint8_t* block) {
  EncodeRecords(table, &owner, 1, 0, block);
}
template <typename Owner>
void DecodeFields(std::span<const SavedField<Owner>> table, const uint8_t* block, Owner& owner) {
  DecodeRecords(table, block, &owner, 1, 0);
}
template <typename Owner>
void RepairFields(std::span<const SavedField<Owner>> table, Owner& owner, RepairContext& context) {
  RepairRecords(table, &owner, 1, context);
}
