// Damaged and hostile saved simulations: refused when they are not a
// container at all or lack any byte of a world or state block, otherwise
// loaded and repaired, never read or written outside the tables (run under
// the sanitizers).
#include "files/container.h"
#include "saved_simulation_fixture.h"

namespace {

using DamagedFile = SavedSimulationTest;

// The state that must survive a refused load.
Bytes Snapshot(World& world, const SavedView& view) {
  Bytes all(kCellCount + kBugTableBytes + kSavedStateBytes);
  std::memcpy(all.data(), world.AltMap, kCellCount);
  EncodeBugTable(world, all.data() + kCellCount);
  EncodeSavedState(world, view, all.data() + kCellCount + kBugTableBytes);
  return all;
}

Bytes Patched(Bytes bytes, std::initializer_list<std::pair<size_t, uint8_t>> changes) {
  for (const auto& [at, value] : changes)
    if (at < bytes.size()) bytes[at] = value;
  return bytes;
}

TEST_F(DamagedFile, NotAContainerIsRefusedAndChangesNothing) {
  Populate(10);
  const Bytes good = SaveBytes();
  const Bytes badSignature = Patched(good, {{6, 'X'}});
  const Bytes directoryPastEnd = Patched(good, {{0, 0xF0}, {3, 0x7F}});
  Bytes noise(5000);
  SeedRandomWith(world.Rng, 99);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(RandomInt(world, 256));
  Bytes emptyContainer = {8, 0, 0, 0, 3, 'I', 'D', 'F', 16, 0};
  emptyContainer.resize(330, 0);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut short", Bytes(good.begin(), good.begin() + 7)},
      {"signature", badSignature},
      {"directory past the end", directoryPastEnd},
      {"random bytes", noise},
      {"a container without any of the blocks", emptyContainer},
  };
  const Bytes before = Snapshot(world, view);
  for (const auto& c : cases) {
    LoadReport report;
    EXPECT_EQ(LoadSimulationFromBytes(world, view, c.bytes.data(), c.bytes.size(), &report),
              LoadStatus::kUnreadable)
        << c.what;
    ASSERT_EQ(report.lines.size(), 1u) << c.what;
    EXPECT_TRUE(Snapshot(world, view) == before) << c.what << " changed memory";
  }
  // From a file: the same, and the line reaches the console.
  std::filesystem::remove(path);
  LoadReport missing;
  EXPECT_EQ(LoadSimulationFrom(world, view, path, &missing), LoadStatus::kUnreadable) << "no file";
  WriteFileBytes(folder + "/Larvium.SIM", noise);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_EQ(LoadSimulation(world, view), LoadStatus::kUnreadable);
  EXPECT_NE(platform.console.find("\"Larvium.SIM\" cannot be read as a saved simulation."),
            std::string::npos)
      << platform.console;
  ASSERT_EQ(chdir("/"), 0);
}

// A file without one block, or with the state block short: only a missing
// version block is a file of an older version; any other block missing or
// short refuses the whole file and leaves memory as it was.
TEST_F(DamagedFile, OnlyTheVersionBlockMayBeMissing) {
  Populate(11);
  const Bytes good = SaveBytes();
  for (int without = 0; without <= 7; ++without) {  // 7: the state block cut to 30 bytes
    Container c;
    CreateContainer(c, path, 16);
    for (int k = 0; k < 7; ++k) {
      const size_t size = (without == 7 && k == 5) ? 30 : kBlockSizes[k];
      if (k != without) SaveBlock(c, kSavedBlockNames[k], &good[kBlockOffsets[k]], size);
    }
    ASSERT_TRUE(CloseContainer(c));
    ForgetEverything();
    Populate(12);
    const Bytes before = Snapshot(world, view);
    LoadReport report;
    const LoadStatus status = LoadSimulationFrom(world, view, path, &report);
    if (without == 6) {
      ASSERT_EQ(status, LoadStatus::kLoaded);
      EXPECT_EQ(world.TickCount, 987654);
      // Older than every version: both histories are cleared.
      EXPECT_EQ(world.Census.PopHistoryLog[4][0], 0);
      EXPECT_EQ(world.Census.PopHistoryLinear[4][0], 0);
      EXPECT_EQ(StateProblem(world, view), "");
      continue;
    }
    EXPECT_EQ(status, LoadStatus::kUnreadable) << "without block " << without;
    EXPECT_TRUE(Snapshot(world, view) == before)
        << "without block " << without << " changed memory";
    ASSERT_EQ(report.lines.size(), 1u);
    const std::string expected =
        without == 7
            ? "\"" + path + "\" is damaged: block L1-SIM.CFG holds 30 of its 6144 bytes."
            : "\"" + path + "\" is damaged: block " + kSavedBlockNames[without] + " is missing.";
    EXPECT_EQ(report.lines[0], expected);
  }
}

// A file cut at every block boundary and inside every block, and a block
// whose offset lies past the end: refused, naming the first block that is
// short and how many of its bytes are there, with memory untouched.  A cut
// inside the version block still loads (its text reads as an older one).
TEST_F(DamagedFile, CutFilesAndBlocksOutsideTheFileAreRefused) {
  Populate(12);
  const Bytes good = SaveBytes();
  struct Cut {
    size_t length;
    std::string line;  // "" when the file loads
  };
  std::vector<Cut> cuts = {
      {9, "cannot be read as a saved simulation."},
      {100,  // the directory cut after its fourth entry
       "is damaged: only 0 of the 45000 bytes of block L1-ALT.MAP lie inside the file (and 5 "
       "more blocks)."}};
  for (int k = 0; k < 6; ++k) {
    const std::string more =
        k < 5 ? " (and " + std::to_string(5 - k) + " more block" + (k < 4 ? "s" : "") + ")" : "";
    for (size_t inside : {size_t{0}, size_t{1}, kBlockSizes[k] / 2, kBlockSizes[k] - 1}) {
      cuts.push_back({kBlockOffsets[k] + inside, "is damaged: only " + std::to_string(inside) +
                                                     " of the " + std::to_string(kBlockSizes[k]) +
                                                     " bytes of block " + kSavedBlockNames[k] +
                                                     " lie inside the file" + more + "."});
    }
  }
  for (size_t length : {size_t{269506}, size_t{269507}, good.size() - 1, good.size()})
    cuts.push_back({length, ""});
  for (const Cut& cut : cuts) {
    ForgetEverything();
    Populate(13);
    const Bytes before = Snapshot(world, view);
    LoadReport report;
    const LoadStatus status =
        LoadSimulationFromBytes(world, view, good.data(), cut.length, &report);
    if (cut.line.empty()) {
      EXPECT_EQ(status, LoadStatus::kLoaded) << "cut at " << cut.length;
      EXPECT_EQ(StateProblem(world, view), "") << "cut at " << cut.length;
      continue;
    }
    EXPECT_EQ(status, LoadStatus::kUnreadable) << "cut at " << cut.length;
    ASSERT_EQ(report.lines.size(), 1u) << "cut at " << cut.length;
    EXPECT_EQ(report.lines[0], "\"data in memory\" " + cut.line) << "cut at " << cut.length;
    EXPECT_TRUE(Snapshot(world, view) == before) << "cut at " << cut.length << " changed memory";
  }
  // The food map's entry pointing far beyond the end of a whole file.
  Bytes far = good;
  const size_t entry = 10 + 20 * 1 + 14;
  far[entry + 3] = 0x7F;
  ForgetEverything();
  LoadReport report;
  EXPECT_EQ(LoadSimulationFromBytes(world, view, far.data(), far.size(), &report),
            LoadStatus::kUnreadable);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(report.lines[0],
            "\"data in memory\" is damaged: only 0 of the 45000 bytes of block L1-FOOD.MAP lie "
            "inside the file.");
}

TEST_F(DamagedFile, RandomDamageStillLoadsSafely) {
  Populate(14);
  const Bytes good = SaveBytes();
  SeedRandomWith(world.Rng, 2024);
  for (int round = 0; round < 40; ++round) {
    Bytes damaged = good;
    const int hits = 1 + RandomInt(world, round < 20 ? 20 : 20000);
    for (int i = 0; i < hits; ++i)
      damaged[RandomInt(world, static_cast<int>(damaged.size()))] =
          static_cast<uint8_t>(RandomInt(world, 256));
    ForgetEverything();
    LoadReport report;
    const LoadStatus status =
        LoadSimulationFromBytes(world, view, damaged.data(), damaged.size(), &report);
    if (status == LoadStatus::kLoaded) {
      ASSERT_EQ(StateProblem(world, view), "") << "round " << round;
    }
  }
}

TEST_F(DamagedFile, EveryFieldOutOfRangeIsRepaired) {
  Populate(15);
  Bytes file = SaveBytes();
  // Bug tables and the whole state block (the version text stays "1.13").
  std::fill(file.begin() + 135330, file.begin() + 269506, 0xFF);
  WriteFileBytes(path, file);
  ForgetEverything();
  LoadReport report;
  ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
  EXPECT_EQ(StateProblem(world, view), "");
  EXPECT_EQ(view.TrackedBug, 0);
  EXPECT_EQ(view.ViewMode, 0);
  EXPECT_EQ(view.WatchTimeScale, 1);
  EXPECT_EQ(view.ViewX, 0);
  EXPECT_EQ(view.LocatorCellX, -1);
  EXPECT_EQ(world.Census.PopMax, 0);
  EXPECT_EQ(world.Census.PopHistoryLog[0][0], kMaxBugs);
  EXPECT_EQ(world.Config.minHerbPercent, 0);
  EXPECT_EQ(world.Config.lifespanRange[kHerbivore], 4);
  EXPECT_EQ(world.Config.incubation[kCarnivore], 10);
  // Every slot reads as a live bug with all fields at their highest.
  const BugRec& b = world.Bugs[4000];
  EXPECT_EQ(b.x, kMaxPosX);
  EXPECT_EQ(b.y, kMaxPosY);
  EXPECT_EQ(b.hp, MaxHp(world, 4000));
  EXPECT_EQ(b.energy, 0);
  EXPECT_EQ(b.heading, 7);
  EXPECT_EQ(world.BugExt[4000].action, kResting);
  EXPECT_EQ(world.BugExt[4000].visGene, 7);
  EXPECT_EQ(world.BugExt[0].target, 0);
  EXPECT_EQ(CellHead(world, kMaxPosX / 128, kMaxPosY / 128), 4000) << "chains rebuilt";
  EXPECT_EQ(report.lines.size(), 6u);
  for (const std::string& line : report.lines)
    EXPECT_EQ(line.rfind("Saved simulation repaired: ", 0), 0u) << line;
}

// One value out of range at a time: each field keeps its own bounds, and
// its repair is counted on its own line (or, for a free slot's position and
// an older file's zeros, on none).
TEST_F(DamagedFile, EachRepairKeepsItsFieldsBoundsAndLine) {
  Populate(17);
  const Bytes good = SaveBytes();
  const size_t state = kBlockOffsets[5];
  const size_t live = kBlockOffsets[3] + 16 * 5;  // bug 5 is live
  const size_t free = kBlockOffsets[3] + 16 * 650;
  const size_t ext = kBlockOffsets[4] + 16 * 5;
  const std::string viewValues = "1 view values out of range";
  const std::string counts = "1 counts (population, history samples) out of range";
  const std::string parameters = "1 parameters out of range";
  const std::string links = "1 bug numbers (targets, chain links) out of range";
  const std::string codes = "1 headings, vision genes or actions out of range";
  const std::string bugs = "1 positions, hit points, energies or ages of live bugs out of range";
  const struct {
    const char* what;
    size_t at;
    int width;
    uint32_t bad, repaired;
    std::string line;  // "" when nothing is told
  } cases[] = {
      {"tracked bug", state + 2, 2, 4001, 0, viewValues},
      {"view x", state + 4, 2, 8000, 7999, viewValues},
      {"locator y", state + 10, 2, 0xFFFE, 0xFFFF, viewValues},  // -2 becomes -1
      {"omnivores", state + 20, 2, 4001, 4000, counts},
      {"linear history", state + 3584 + 2 * 7, 2, 4500, 4000, counts},
      {"least carnivores", state + 66, 2, 21, 20, parameters},
      {"lifespan minimum", state + 78 + 2 * kHerbivore, 2, 0, 1, parameters},
      {"incubation", state + 86 + 2 * kOmnivore, 2, 501, 500, parameters},
      {"the lifespans of an older file", state + 70 + 2 * kHerbivore, 2, 0,
       static_cast<uint16_t>(DefaultSimConfig().lifespanRange[kHerbivore]), ""},
      {"x of a live bug", live, 2, 5, kMinPos, bugs},
      {"energy", live + 4, 2, 0xFFFF, 0, bugs},
      {"age", live + 6, 4, 0x80000000u, 0, bugs},
      {"hit points", live + 11, 1, 255, static_cast<uint32_t>(MaxHp(world, 5)), bugs},
      {"x of a free slot", free, 2, 5, 5, ""},
      {"heading", live + 12, 1, 9, 1, codes},
      {"vision gene", ext + 2, 2, 0x0F, 7, codes},
      {"chain link", ext + 8, 2, 4001, 0, links},
      {"action", ext + 12, 1, 7, kResting, codes},
  };
  for (const auto& c : cases) {
    Bytes file = good;
    for (int i = 0; i < c.width; ++i) file[c.at + i] = static_cast<uint8_t>(c.bad >> (8 * i));
    ForgetEverything();
    LoadReport report;
    ASSERT_EQ(LoadSimulationFromBytes(world, view, file.data(), file.size(), &report),
              LoadStatus::kLoaded);
    const std::vector<std::string> told =
        c.line.empty() ? std::vector<std::string>{}
                       : std::vector<std::string>{"Saved simulation repaired: " + c.line + "."};
    EXPECT_EQ(report.lines, told) << c.what;
    EXPECT_EQ(LittleEndianAt(SaveBytes(), c.at, c.width), c.repaired) << c.what;
  }
}

TEST_F(DamagedFile, BlocksMovedInsideTheFileAreFollowed) {
  // A container written by saving a block twice, larger the second time: the
  // directory points past the first copy.
  Populate(16);
  const Bytes good = SaveBytes();
  Container c;
  CreateContainer(c, path, 16);
  SaveBlock(c, "L1-ALT.MAP", world.AltMap, 10);
  SaveBlock(c, "L1-ALT.MAP", world.AltMap, kCellCount);
  for (int k = 1; k < 7; ++k)
    SaveBlock(c, kSavedBlockNames[k], &good[kBlockOffsets[k]],
              static_cast<uint16_t>(kBlockSizes[k]));
  SaveBlock(c, kRunBlockName, &good[kSavedLayoutBytes], static_cast<uint16_t>(kRunBlockBytes));
  ASSERT_TRUE(CloseContainer(c));
  ForgetEverything();
  LoadReport report;
  ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
  EXPECT_TRUE(report.lines.empty());
  EXPECT_EQ(FirstDifference(SaveBytes(), good), "");
}

}  // namespace
