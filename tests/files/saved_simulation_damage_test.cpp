// Damaged and hostile saved simulations: refused when they are not a
// container at all, otherwise loaded and repaired, never read or written
// outside the tables (run under the sanitizers).
#include "files/container.h"
#include "saved_simulation_fixture.h"

namespace {

using DamagedFile = SavedSimulationTest;

// The state that must survive a refused load.
Bytes Snapshot() {
  Bytes all(kCellCount + kBugTableBytes + kSavedStateBytes);
  std::memcpy(all.data(), Sim.AltMap, kCellCount);
  EncodeBugTable(all.data() + kCellCount);
  EncodeSavedState(all.data() + kCellCount + kBugTableBytes);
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
  SeedRandomWith(99);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(RandomInt(256));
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
  const Bytes before = Snapshot();
  for (const auto& c : cases) {
    LoadReport report;
    EXPECT_EQ(LoadSimulationFromBytes(c.bytes.data(), c.bytes.size(), &report),
              LoadStatus::kUnreadable)
        << c.what;
    ASSERT_EQ(report.lines.size(), 1u) << c.what;
    EXPECT_TRUE(Snapshot() == before) << c.what << " changed memory";
  }
  // From a file: the same, and the line reaches the console.
  std::filesystem::remove(path);
  LoadReport missing;
  EXPECT_EQ(LoadSimulationFrom(path, &missing), LoadStatus::kUnreadable) << "no file";
  WriteFileBytes(folder + "/Larvium.SIM", noise);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_EQ(LoadSimulation(), LoadStatus::kUnreadable);
  EXPECT_NE(platform.console.find("\"Larvium.SIM\" cannot be read as a saved simulation."),
            std::string::npos)
      << platform.console;
  ASSERT_EQ(chdir("/"), 0);
}

TEST_F(DamagedFile, MissingBlocksLeaveTheirMemoryAsItWas) {
  Populate(11);
  const Bytes food(Sim.FoodMap, Sim.FoodMap + kCellCount);
  uint8_t state[kSavedStateBytes];
  Shell.TickCount = 4242;
  EncodeSavedState(state);
  Container c;
  CreateContainer(c, path, 16);
  SaveBlock(c, "L1-SIM.CFG", state, 30);  // a short state block, up to ViewMode
  ASSERT_TRUE(CloseContainer(c));
  Shell.TickCount = 1;
  Shell.ViewMode = 1;  // beyond the 30 bytes stored: keeps this value
  LoadReport report;
  ASSERT_EQ(LoadSimulationFrom(path, &report), LoadStatus::kLoaded);
  EXPECT_EQ(Shell.TickCount, 4242);
  EXPECT_EQ(Shell.ViewMode, 1);
  // Without a version block the file counts as older than every version.
  EXPECT_EQ(Census.PopHistoryLog[4][0], 0);
  EXPECT_EQ(Census.PopHistoryLinear[4][0], 0);
  EXPECT_EQ(0, std::memcmp(food.data(), Sim.FoodMap, kCellCount));
  EXPECT_EQ(StateProblem(), "");
}

TEST_F(DamagedFile, TruncatedAnywhereStillLoadsSafely) {
  Populate(12);
  const Bytes good = SaveBytes();
  std::vector<size_t> lengths = {10,     11,     329,    330,    331,    45330,  135330,
                                 135338, 199346, 263362, 263400, 269506, 269507, good.size() - 1};
  for (size_t n = 500; n < good.size(); n += 7919) lengths.push_back(n);
  for (size_t n : lengths) {
    ForgetEverything();
    Populate(13);
    LoadReport report;
    const LoadStatus status = LoadSimulationFromBytes(good.data(), n, &report);
    // Once the whole directory is there, the blocks it names are found.
    if (n >= 330) {
      EXPECT_EQ(status, LoadStatus::kLoaded) << "cut at " << n;
    }
    ASSERT_EQ(StateProblem(), "") << "cut at " << n;
  }
}

TEST_F(DamagedFile, RandomDamageStillLoadsSafely) {
  Populate(14);
  const Bytes good = SaveBytes();
  SeedRandomWith(2024);
  for (int round = 0; round < 40; ++round) {
    Bytes damaged = good;
    const int hits = 1 + RandomInt(round < 20 ? 20 : 20000);
    for (int i = 0; i < hits; ++i)
      damaged[RandomInt(static_cast<int>(damaged.size()))] = static_cast<uint8_t>(RandomInt(256));
    ForgetEverything();
    LoadReport report;
    const LoadStatus status = LoadSimulationFromBytes(damaged.data(), damaged.size(), &report);
    if (status == LoadStatus::kLoaded) {
      ASSERT_EQ(StateProblem(), "") << "round " << round;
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
  ASSERT_EQ(LoadSimulationFrom(path, &report), LoadStatus::kLoaded);
  EXPECT_EQ(StateProblem(), "");
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Shell.ViewMode, 0);
  EXPECT_EQ(Shell.WatchTimeScale, 1);
  EXPECT_EQ(Shell.ViewX, 0);
  EXPECT_EQ(Shell.LocatorCellX, -1);
  EXPECT_EQ(Census.PopMax, 0);
  EXPECT_EQ(Census.PopHistoryLog[0][0], kMaxBugs);
  EXPECT_EQ(Sim.Config.minHerbPercent, 0);
  EXPECT_EQ(Sim.Config.lifespanRange[kHerbivore], 4);
  EXPECT_EQ(Sim.Config.incubation[kCarnivore], 10);
  // Every slot reads as a live bug with all fields at their highest.
  const BugRec& b = Sim.Bugs[4000];
  EXPECT_EQ(b.x, kMaxPosX);
  EXPECT_EQ(b.y, kMaxPosY);
  EXPECT_EQ(b.hp, MaxHp(4000));
  EXPECT_EQ(b.energy, 0);
  EXPECT_EQ(b.heading, 7);
  EXPECT_EQ(Sim.BugExt[4000].action, kResting);
  EXPECT_EQ(Sim.BugExt[4000].visGene, 7);
  EXPECT_EQ(Sim.BugExt[0].target, 0);
  EXPECT_EQ(CellHead(kMaxPosX / 128, kMaxPosY / 128), 4000) << "chains rebuilt";
  EXPECT_EQ(report.lines.size(), 6u);
  for (const std::string& line : report.lines)
    EXPECT_EQ(line.rfind("Saved simulation repaired: ", 0), 0u) << line;
}

TEST_F(DamagedFile, BlocksMovedInsideTheFileAreFollowed) {
  // A container written by saving a block twice, larger the second time: the
  // directory points past the first copy.
  Populate(16);
  const Bytes good = SaveBytes();
  Container c;
  CreateContainer(c, path, 16);
  SaveBlock(c, "L1-ALT.MAP", Sim.AltMap, 10);
  SaveBlock(c, "L1-ALT.MAP", Sim.AltMap, kCellCount);
  for (int k = 1; k < 7; ++k)
    SaveBlock(c, kSavedBlockNames[k], &good[kBlockOffsets[k]],
              static_cast<uint16_t>(kBlockSizes[k]));
  ASSERT_TRUE(CloseContainer(c));
  ForgetEverything();
  LoadReport report;
  ASSERT_EQ(LoadSimulationFrom(path, &report), LoadStatus::kLoaded);
  EXPECT_TRUE(report.lines.empty());
  EXPECT_EQ(FirstDifference(SaveBytes(), good), "");
}

}  // namespace
