// The byte layout of the saved simulation's state block and bug tables: one
// table a block, each field at the offset the file has always had, with the
// repair a load makes to it.
#include "files/saved_simulation_layout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "files/run_block.h"
#include "files/saved_simulation.h"
#include "sim/world.h"

SavedSimulationState SavedSim;

void ResetSavedSimulationState() {
  SavedSim = SavedSimulationState{};
}

namespace {

constexpr RepairLine kView = RepairLine::kView;
constexpr RepairLine kCounts = RepairLine::kCounts;
constexpr RepairLine kParameters = RepairLine::kParameters;
constexpr RepairLine kLinks = RepairLine::kLinks;
constexpr RepairLine kCodes = RepairLine::kCodes;
constexpr RepairLine kLive = RepairLine::kLive;

// A word group of the configuration, whose new-world values older files may
// lack.
template <auto kWords>
constexpr SavedField<SavedSubject> ConfigField(uint16_t at, Repair repair = {}) {
  SavedField<SavedSubject> field =
      Field(at, repair, [](SavedSubject& s) { return &(s.world.Config.*kWords); });
  field.newWorld = []() -> const void* {
    static const SimConfig fresh = DefaultSimConfig();
    return &(fresh.*kWords);
  };
  return field;
}

// Record bytes kept for later use: the save clears them in memory first, so
// they are saved as zeros, but a load reads them back as the file holds them.
template <auto kBytes>
constexpr auto ReservedMember(uint16_t at) {
  auto field = Member<kBytes>(at);
  field.clearedOnSave = true;
  return field;
}

// A live bug holds at most its own hit points and energy.
int32_t MaxHpOfBug(const World& world, int n) {
  return std::min<int32_t>(MaxHp(world, n), 255);
}
int32_t MaxEnergyOfBug(const World& world, int n) {
  return MaxEnergy(world, n);
}

// The view and the locator box stay inside the world, and the tracked bug
// is a bug number or none.
constexpr SavedField<SavedSubject> kStateFields[] = {
    Field(0, Keep(), [](SavedSubject& s) { return &s.world.SeaLevel; }),
    Field(2, ReplaceOutside(0, kMaxBugs, 0, kView),
          [](SavedSubject& s) { return &s.view.TrackedBug; }),
    Field(4, Clamp(0, kWorldWidth * 32 - 1, kView), [](SavedSubject& s) { return &s.view.ViewX; }),
    Field(6, Clamp(0, kWorldHeight * 32 - 1, kView), [](SavedSubject& s) { return &s.view.ViewY; }),
    Field(8, Clamp(-1, kWorldWidth - 1, kView),
          [](SavedSubject& s) { return &s.view.LocatorCellX; }),
    Field(10, Clamp(-1, kWorldHeight - 1, kView),
          [](SavedSubject& s) { return &s.view.LocatorCellY; }),
    Field(12, Clamp(0, kMaxBugs, kCounts),
          [](SavedSubject& s) { return &s.world.Census.Population; }),
    Field(14, Clamp(0, kMaxBugs, kCounts), [](SavedSubject& s) { return &s.world.Census.PopMax; }),
    Field(16, Clamp(0, kMaxBugs, kCounts), [](SavedSubject& s) { return &s.world.Census.PopCarn; }),
    Field(18, Clamp(0, kMaxBugs, kCounts), [](SavedSubject& s) { return &s.world.Census.PopHerb; }),
    Field(20, Clamp(0, kMaxBugs, kCounts), [](SavedSubject& s) { return &s.world.Census.PopOmni; }),
    Field(22, Clamp(0, kMaxBugs, kCounts), [](SavedSubject& s) { return &s.world.Census.PopAbno; }),
    Field(24, Keep(), [](SavedSubject& s) { return &s.world.TickCount; }),
    Field(28, Keep(), [](SavedSubject& s) { return &s.view.TimingControl; }),
    Field(29, Keep(), [](SavedSubject& s) { return &s.view.GraphicsOn; }),
    Field(30, ReplaceOutside(0, 2, 0, RepairLine::kSilent),
          [](SavedSubject& s) { return &s.view.ViewMode; }),
    // The minutes scale came with version 1.13.
    Field(31, Mask(1, RepairLine::kSilent).LackedUpTo("1.12"),
          [](SavedSubject& s) { return &s.view.WatchTimeScale; }),
    Field(32, Keep(), [](SavedSubject& s) { return &s.world.BugTickCount; }),
    Field(34, Keep(), [](SavedSubject& s) { return &s.world.Census.LifespanLimit; }),
    Field(50, Keep(), [](SavedSubject& s) { return &s.world.Census.ShownCounts; }),
    // The configuration: its sixteen words, in the ranges its menu keeps
    // them in.  Files from before the lifespans and the incubation times
    // existed hold zeros there; each group is told by its herbivore word.
    ConfigField<&SimConfig::reserved0>(62),
    ConfigField<&SimConfig::minHerbPercent>(64, Clamp(0, 20, kParameters)),
    ConfigField<&SimConfig::minCarnPercent>(66, Clamp(0, 20, kParameters)),
    ConfigField<&SimConfig::reserved1>(68),
    ConfigField<&SimConfig::lifespanRange>(
        70, Clamp(4, 75, kParameters).NewWorldWhenZeroAt(70 + 2 * kHerbivore)),
    ConfigField<&SimConfig::lifespanMin>(
        78, Clamp(1, 15, kParameters).NewWorldWhenZeroAt(70 + 2 * kHerbivore)),
    ConfigField<&SimConfig::incubation>(
        86, Clamp(10, 500, kParameters).NewWorldWhenZeroAt(86 + 2 * kHerbivore)),
    Field(94, Keep(), [](SavedSubject& s) { return &s.world.Census.LastCensusTick; }),
    Reserved<SavedSubject>(98, 1024 - 98),
    // The log-scale history came after version 1.10, the linear one after 1.12.
    Field(1024, Clamp(0, kMaxBugs, kCounts).LackedUpTo("1.10"),
          [](SavedSubject& s) { return &s.world.Census.PopHistoryLog; }),
    Field(3584, Clamp(0, kMaxBugs, kCounts).LackedUpTo("1.12"),
          [](SavedSubject& s) { return &s.world.Census.PopHistoryLinear; }),
};

// Every slot's record is saved, free ones and the inspector's copy included.
// Bug numbers and codes index tables wherever a record is read, so they are
// repaired in every slot; a live bug also stands inside the playable range.
constexpr SavedField<BugRec> kBugFields[] = {
    Member<&BugRec::x>(0, Clamp(kMinPos, kMaxPosX, kLive).ForLiveBugs()),
    Member<&BugRec::y>(2, Clamp(kMinPos, kMaxPosY, kLive).ForLiveBugs()),
    Member<&BugRec::energy>(4, Clamp(0, MaxEnergyOfBug, kLive).ForLiveBugs()),
    Member<&BugRec::age>(6, Clamp(0, INT32_MAX, kLive).ForLiveBugs()),
    Member<&BugRec::tint>(10),
    Member<&BugRec::hp>(11, Clamp(1, MaxHpOfBug, kLive).ForLiveBugs()),
    Member<&BugRec::heading>(12, Mask(7, kCodes)),
    ReservedMember<&BugRec::reserved>(13),
};

constexpr SavedField<BugExtRec> kBugExtFields[] = {
    Member<&BugExtRec::genes>(0),
    Member<&BugExtRec::visGene>(2, Mask(7, kCodes)),
    Member<&BugExtRec::traits>(4),
    Member<&BugExtRec::target>(6, ReplaceOutside(0, kMaxBugs, 0, kLinks)),
    Member<&BugExtRec::chainPrev>(8, ReplaceOutside(0, kMaxBugs, 0, kLinks)),
    Member<&BugExtRec::chainNext>(10, ReplaceOutside(0, kMaxBugs, 0, kLinks)),
    Member<&BugExtRec::action>(12, ReplaceOutside(0, kFleeing, kResting, kCodes)),
    Member<&BugExtRec::eggs>(13),
    ReservedMember<&BugExtRec::reserved>(14),
};

// A table's rows follow each other with no gap and no overlap and fill the
// block exactly, so a wrong offset or a field of the wrong width stops the
// build.
template <typename Owner, size_t kRows>
constexpr bool Tiles(const SavedField<Owner> (&table)[kRows], size_t bytes) {
  size_t next = 0;
  for (const SavedField<Owner>& f : table) {
    if (f.at != next) return false;
    next += static_cast<size_t>(f.count) * SavedWidth(f.type);
  }
  return next == bytes;
}
static_assert(Tiles(kStateFields, kSavedStateBytes), "the state block's table");
static_assert(Tiles(kBugFields, kSavedRecordBytes), "the bug record's table");
static_assert(Tiles(kBugExtFields, kSavedRecordBytes), "the second bug record's table");
static_assert(kSavedRecordBytes * kBugSlots == kBugTableBytes);

// The three grids, in file order: their bytes are the cells as memory holds
// them.
template <int kGrid>
uint8_t* Grid(World& world) {
  uint8_t* const grids[] = {world.AltMap, world.FoodMap, world.BugMap};
  return grids[kGrid];
}
template <int kGrid>
void EncodeGrid(SavedSubject& s, uint8_t* image) {
  std::memcpy(image, Grid<kGrid>(s.world), kCellCount);
}
template <int kGrid>
void DecodeGrid(SavedSubject& s, const uint8_t* image) {
  std::memcpy(Grid<kGrid>(s.world), image, kCellCount);
}

// A block of the world alone.
template <void (*kEncode)(const World&, uint8_t*)>
void EncodeWorldBlock(SavedSubject& s, uint8_t* image) {
  kEncode(s.world, image);
}
template <void (*kDecode)(World&, const uint8_t*)>
void DecodeWorldBlock(SavedSubject& s, const uint8_t* image) {
  kDecode(s.world, image);
}

void EncodeState(SavedSubject& s, uint8_t* image) {
  EncodeFields(SavedStateFields(), s, image);
}
void DecodeState(SavedSubject& s, const uint8_t* image) {
  DecodeFields(SavedStateFields(), image, s);
}

// The version text of this program, written with every save.
void EncodeVersion(SavedSubject&, uint8_t* image) {
  std::memset(SavedSim.SavedVersion, 0, kSavedVersionBytes);
  const size_t length = std::strlen(kSavedVersionText);
  SavedSim.SavedVersion[0] = static_cast<uint8_t>(length);
  std::memcpy(SavedSim.SavedVersion + 1, kSavedVersionText, length);
  std::memcpy(image, SavedSim.SavedVersion, kSavedVersionBytes);
}
void DecodeVersion(SavedSubject&, const uint8_t* image) {
  std::memcpy(SavedSim.SavedVersion, image, kSavedVersionBytes);
}

constexpr SavedBlockKind kNeeded = SavedBlockKind::kNeeded;

// The saved layout's seven blocks, then Larvium's own.  A simulation needs
// every byte of the three grids, the two tables and the state block; a file
// without the version text is older than every version.
constexpr SavedBlock kBlocks[] = {
    {"L1-ALT.MAP", kCellCount, kNeeded, EncodeGrid<0>, DecodeGrid<0>, nullptr},
    {"L1-FOOD.MAP", kCellCount, kNeeded, EncodeGrid<1>, DecodeGrid<1>, nullptr},
    {"L1-BUG.MAP", kCellCount, kNeeded, EncodeGrid<2>, DecodeGrid<2>, nullptr},
    {"L1-BUG.DAT", kBugTableBytes, kNeeded, EncodeWorldBlock<EncodeBugTable>,
     DecodeWorldBlock<DecodeBugTable>, RepairBugTable},
    {"L1-DAT.DAT", kBugTableBytes, kNeeded, EncodeWorldBlock<EncodeBugExtTable>,
     DecodeWorldBlock<DecodeBugExtTable>, RepairBugExtTable},
    {"L1-SIM.CFG", kSavedStateBytes, kNeeded, EncodeState, DecodeState, RepairStateBlock},
    {"L1-VER.DAT", kSavedVersionBytes, SavedBlockKind::kOlderLack, EncodeVersion, DecodeVersion,
     nullptr},
    {kRunBlockName, kRunBlockBytes, SavedBlockKind::kLarviumsOwn, EncodeWorldBlock<EncodeRunBlock>,
     nullptr, LoadRunBlock},
};

}  // namespace

const char* const kSavedBlockNames[7] = {kBlocks[0].name, kBlocks[1].name, kBlocks[2].name,
                                         kBlocks[3].name, kBlocks[4].name, kBlocks[5].name,
                                         kBlocks[6].name};
static_assert(std::size(kBlocks) == std::size(kSavedBlockNames) + 1, "the layout's and our own");

// The container's header and directory, then the blocks.
constexpr size_t SavedFileBytes() {
  size_t bytes = 8 + 2 + 20 * kSavedDirectoryEntries;
  for (const SavedBlock& block : kBlocks) bytes += block.bytes;
  return bytes;
}
static_assert(SavedFileBytes() == kSavedFileBytes);

std::span<const SavedBlock> SavedBlocks() {
  return kBlocks;
}

SavedImages::SavedImages() : at(std::size(kBlocks) + 1, 0), found(std::size(kBlocks), 0) {
  for (size_t k = 0; k < std::size(kBlocks); ++k) at[k + 1] = at[k] + kBlocks[k].bytes;
  bytes.assign(at.back(), 0);
}

std::span<const SavedField<SavedSubject>> SavedStateFields() {
  return kStateFields;
}
std::span<const SavedField<BugRec>> SavedBugFields() {
  return kBugFields;
}
std::span<const SavedField<BugExtRec>> SavedBugExtFields() {
  return kBugExtFields;
}

// Encoding only reads through the tables' addresses, so the world and the
// view are left as they are.
void EncodeSavedState(const World& world, const SavedView& view, uint8_t b[kSavedStateBytes]) {
  SavedSubject subject{const_cast<World&>(world), const_cast<SavedView&>(view)};
  EncodeState(subject, b);
}

void DecodeSavedState(World& world, SavedView& view, const uint8_t b[kSavedStateBytes]) {
  SavedSubject subject{world, view};
  DecodeState(subject, b);
}

void EncodeBugTable(const World& world, uint8_t bytes[kBugTableBytes]) {
  EncodeRecords(SavedBugFields(), world.Bugs, kBugSlots, kSavedRecordBytes, bytes);
}

void DecodeBugTable(World& world, const uint8_t bytes[kBugTableBytes]) {
  DecodeRecords(SavedBugFields(), bytes, world.Bugs, kBugSlots, kSavedRecordBytes);
}

void EncodeBugExtTable(const World& world, uint8_t bytes[kBugTableBytes]) {
  EncodeRecords(SavedBugExtFields(), world.BugExt, kBugSlots, kSavedRecordBytes, bytes);
}

void DecodeBugExtTable(World& world, const uint8_t bytes[kBugTableBytes]) {
  DecodeRecords(SavedBugExtFields(), bytes, world.BugExt, kBugSlots, kSavedRecordBytes);
}

void ClearReservedBugBytes(World& world) {
  ClearReservedFields(SavedBugFields(), world.Bugs, kBugSlots);
  ClearReservedFields(SavedBugExtFields(), world.BugExt, kBugSlots);
}

int CompareVersionText(const uint8_t version[kSavedVersionBytes], const char* text) {
  const size_t length = version[0];  // at most 255, so the text lies inside the block
  const size_t otherLength = std::strlen(text);
  // Comparing only the shared length keeps memcmp inside both texts. With a length byte of 0
  // nothing is compared and the lengths decide, so an empty version sorts before "1.10" and counts
  // as an older file.
  const size_t common = length < otherLength ? length : otherLength;
  const int order = std::memcmp(version + 1, text, common);
  // The first differing byte decides, whatever the lengths: "1.13" against "1.12" differs at the
  // last character and gives 1. memcmp promises only a sign, hence the reduction to -1 or 1.
  if (order != 0) return order < 0 ? -1 : 1;
  if (length == otherLength) return 0;
  // Reached when one text begins with the other: "1.1" against "1.10" matches over 3 bytes and
  // gives -1.
  return length < otherLength ? -1 : 1;
}
