// The saved simulation: its exact layout, lossless round trips, the repairs
// of older versions and saves that fail without harming the previous one.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

#include "files/container.h"
#include "saved_simulation_fixture.h"

namespace {

using SavedFile = SavedSimulationTest;

// Compares raw bytes with literal offsets instead of loading the file back, so a mistake made
// alike by saving and loading still shows.
TEST_F(SavedFile, HasTheFixedLayout) {
  Populate(1);
  // Both reserved bytes are set to nonzero values so that the zeros expected in the file further
  // down prove that saving clears them.
  world.Bugs[5].reserved[1] = 9;
  world.BugExt[0].reserved[0] = 7;
  const Bytes file = SaveBytes();
  ASSERT_EQ(file.size(), kSavedFileBytes);
  const uint8_t header[10] = {8, 0, 0, 0, 3, 'I', 'D', 'F', 16, 0};
  EXPECT_EQ(0, std::memcmp(file.data(), header, 10));
  for (int k = 0; k < 16; ++k) {
    // Entries are 20 bytes and follow the 10-byte header: 14 bytes of key, 4 of start offset, 2 of
    // size. Entry 7 begins at byte 150, and the sixteenth ends at 330, where the first block
    // starts.
    const size_t entry = 10 + 20 * k;
    if (k == 7) {
      // Larvium's own block, after the seven that keep their places.
      uint8_t key[14];
      BlockKey(kRunBlockName, key);
      EXPECT_EQ(0, std::memcmp(&file[entry], key, 14));
      EXPECT_EQ(LittleEndianAt(file, entry + 14, 4), kSavedLayoutBytes);
      EXPECT_EQ(LittleEndianAt(file, entry + 18, 2), kRunBlockBytes);
      continue;
    }
    if (k > 7) {
      // A zero first byte is enough to count as free here; the other 19 bytes are not compared.
      EXPECT_EQ(file[entry], 0) << "entry " << k << " is free";
      continue;
    }
    uint8_t key[14];
    BlockKey(kSavedBlockNames[k], key);
    EXPECT_EQ(0, std::memcmp(&file[entry], key, 14)) << kSavedBlockNames[k];
    EXPECT_EQ(LittleEndianAt(file, entry + 14, 4), kBlockOffsets[k]) << kSavedBlockNames[k];
    // The size field has only two bytes, so a block must stay below 65536 bytes; 64016 is the
    // largest here.
    EXPECT_EQ(LittleEndianAt(file, entry + 18, 2), kBlockSizes[k]) << kSavedBlockNames[k];
  }
  EXPECT_EQ(0, std::memcmp(&file[330], world.AltMap, kCellCount));
  EXPECT_EQ(0, std::memcmp(&file[45330], world.FoodMap, kCellCount));
  EXPECT_EQ(0, std::memcmp(&file[90330], world.BugMap, kCellCount));

  // Bug 5's record, field by field.
  const size_t rec = 135330 + 16 * 5;
  // Slot 0 has a record too, so slot 5 starts at 135330 + 80 = 135410.
  const BugRec& b = world.Bugs[5];
  EXPECT_EQ(LittleEndianAt(file, rec, 2), b.x);
  EXPECT_EQ(LittleEndianAt(file, rec + 2, 2), b.y);
  // LittleEndianAt returns unsigned bits, so signed fields are cast to the same width before
  // comparing; otherwise a negative value would never match.
  EXPECT_EQ(LittleEndianAt(file, rec + 4, 2), static_cast<uint16_t>(b.energy));
  EXPECT_EQ(LittleEndianAt(file, rec + 6, 4), static_cast<uint32_t>(int32_t{b.age}));
  EXPECT_EQ(file[rec + 10], b.tint);
  EXPECT_EQ(file[rec + 11], b.hp);
  EXPECT_EQ(file[rec + 12], b.heading);
  EXPECT_EQ(file[rec + 14], 0) << "reserved bytes are saved as zeros";
  // Saving also clears the reserved byte in memory, not just in the file.
  EXPECT_EQ(world.Bugs[5].reserved[1], 0);
  const size_t ext = 199346 + 16 * 5;
  const BugExtRec& e = world.BugExt[5];
  EXPECT_EQ(LittleEndianAt(file, ext, 2), e.genes);
  EXPECT_EQ(LittleEndianAt(file, ext + 4, 2), e.traits);
  EXPECT_EQ(LittleEndianAt(file, ext + 6, 2), static_cast<uint16_t>(e.target));
  EXPECT_EQ(file[ext + 12], e.action);
  EXPECT_EQ(file[ext + 13], e.eggs);
  // This is the reserved byte of slot 0, set to 7 above, so the unused slot is cleaned as well.
  EXPECT_EQ(file[199346 + 14], 0);

  const size_t s = 263362;
  // Each row gives an offset within the state block, a width and the expected value. For example,
  // {46, 4, 23072} is the fourth lifespan limit: 34 + 3 * 4 = 46 and 20000 + 3 * 1024 = 23072. The
  // 0xFFFF at offset 50 is the -1 in the first shown count.
  const struct {
    size_t at;
    int width;
    uint32_t value;
  } fields[] = {
      {0, 2, 37},      {2, 2, 123},    {4, 2, 1234},    {6, 2, 2345}, {8, 2, 38},   {10, 2, 73},
      {12, 2, 600},    {14, 2, 1500},  {16, 2, 60},     {18, 2, 500}, {20, 2, 30},  {22, 2, 10},
      {24, 4, 987654}, {28, 1, 0},     {29, 1, 1},      {30, 1, 2},   {31, 1, 1},   {32, 2, 54321},
      {34, 4, 20000},  {46, 4, 23072}, {50, 2, 0xFFFF}, {60, 2, 54},  {62, 2, 0},   {64, 2, 7},
      {66, 2, 3},      {70, 2, 10},    {78, 2, 2},      {86, 2, 120}, {92, 2, 150}, {94, 4, 987653},
      {98, 4, 0},      {1020, 4, 0},
  };
  for (const auto& f : fields)
    EXPECT_EQ(LittleEndianAt(file, s + f.at, f.width), f.value) << "state offset " << f.at;
  // ASSERT stops at the first nonzero byte instead of reporting up to 926 of them.
  for (size_t i = 98; i < 1024; ++i) ASSERT_EQ(file[s + i], 0) << "reserved state byte " << i;
  // Each series has 256 samples of two bytes, so series 2, sample 9 lies 1042 bytes into the log,
  // which starts at 1024.
  EXPECT_EQ(LittleEndianAt(file, s + 1024 + 2 * (2 * 256 + 9), 2),
            world.Census.PopHistoryLog[2][9]);
  // The last sample of the last series: 3584 + 2558 = 6142, the final two bytes of the 6144-byte
  // block.
  EXPECT_EQ(LittleEndianAt(file, s + 3584 + 2 * (4 * 256 + 255), 2),
            world.Census.PopHistoryLinear[4][255]);

  // The version is stored as a length byte followed by its characters, and the rest of its block
  // is zero.
  const uint8_t version[5] = {4, '1', '.', '1', '3'};
  EXPECT_EQ(0, std::memcmp(&file[269506], version, 5));
  for (size_t i = 269506 + 5; i < kSavedLayoutBytes; ++i) ASSERT_EQ(file[i], 0);
}

// Also shows that the first save changes nothing in memory that would alter the second, and that
// nothing like a time or a counter enters the file.
TEST_F(SavedFile, SameStateSavesIdentically) {
  Populate(2);
  const Bytes first = SaveBytes();
  const Bytes second = SaveBytes();
  EXPECT_EQ(FirstDifference(first, second), "");
}

TEST_F(SavedFile, LoadAndSaveKeepsEverything) {
  Populate(3);
  const Bytes saved = SaveBytes();
  ForgetEverything();
  LoadReport report;
  ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
  // The streamed text is evaluated only if the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(report.lines.empty()) << report.lines.front();
  EXPECT_EQ(StateProblem(world, view), "");
  EXPECT_EQ(world.TickCount, 987654);
  // The world was wiped, so the expected value is put together from the saved bytes, low byte
  // first.
  EXPECT_EQ(world.Census.PopHistoryLinear[3][17],
            saved[263362 + 3584 + 2 * (3 * 256 + 17)] |
                (saved[263362 + 3584 + 2 * (3 * 256 + 17) + 1] << 8));
  const Bytes again = SaveBytes();
  // Comparing a second save with the first covers every saved field, including those not checked
  // by name above.
  EXPECT_EQ(FirstDifference(saved, again), "");
}

TEST_F(SavedFile, OlderVersionsLoseWhatTheyLacked) {
  // The expected results follow text order, not numeric order: "1.2" sorts after "1.13", and
  // "1.100" falls between "1.10" and "1.11". The log history survives for versions after "1.10",
  // the linear history only for those after "1.12".
  const struct {
    std::string version;
    bool logKept, linearKept;
  } cases[] = {
      {"1.13", true, true},  {"1.2", true, true},    {"1.12", true, false},
      {"1.11", true, false}, {"1.100", true, false}, {"1.10", false, false},
      {"1.1", false, false}, {"", false, false},     {"0.99", false, false},
  };
  for (const auto& c : cases) {
    ForgetEverything();
    Populate(4);
    Bytes file = SaveBytes();
    // Clears to the end of the file, so the content of Larvium's own block goes too, while its
    // directory entry stays. The load must still succeed.
    std::fill(file.begin() + 269506, file.end(), 0);
    // For "1.100" this writes 5 and then five characters. An empty version leaves a zero length.
    file[269506] = static_cast<uint8_t>(c.version.size());
    std::memcpy(&file[269507], c.version.data(), c.version.size());
    WriteFileBytes(path, file);
    ForgetEverything();
    LoadReport report;
    ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
    // A random sample may itself be 0, so two samples are combined to tell kept history from
    // cleared history.
    EXPECT_EQ(world.Census.PopHistoryLog[4][0] != 0 || world.Census.PopHistoryLog[1][100] != 0,
              c.logKept)
        << c.version;
    EXPECT_EQ(
        world.Census.PopHistoryLinear[4][0] != 0 || world.Census.PopHistoryLinear[1][100] != 0,
        c.linearKept)
        << c.version;
    // The time scale shares its fate with the linear history: Populate's 1 survives or becomes 0.
    EXPECT_EQ(view.WatchTimeScale, c.linearKept ? 1 : 0) << c.version;
    EXPECT_EQ(StateProblem(world, view), "") << c.version;
  }
}

TEST_F(SavedFile, ViewModeAndTimeScaleAreBroughtIntoRange) {
  // A view mode above 2 becomes 0. The time scale is not clamped: 2 becomes 0 but 3 becomes 1,
  // which matches keeping the lowest bit.
  const struct {
    uint8_t viewMode, timeScale, viewModeAfter, timeScaleAfter;
  } cases[] = {{2, 1, 2, 1}, {3, 2, 0, 0}, {200, 3, 0, 1}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    ForgetEverything();
    Populate(5);
    Bytes file = SaveBytes();
    // The bytes are patched in the finished file, so it is the loader that has to deal with them.
    file[263362 + 30] = c.viewMode;
    file[263362 + 31] = c.timeScale;
    WriteFileBytes(path, file);
    ForgetEverything();
    LoadReport report;
    ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
    EXPECT_EQ(view.ViewMode, c.viewModeAfter) << int{c.viewMode};
    EXPECT_EQ(view.WatchTimeScale, c.timeScaleAfter) << int{c.timeScale};
  }
}

TEST_F(SavedFile, ZeroParameterGroupsGetTheirDefaultsIndependently) {
  const SimConfig fresh = DefaultSimConfig();
  // One group is zeroed per round while the other keeps Populate's values, so a loader that reset
  // both together would fail.
  for (bool zeroLifespan : {true, false}) {
    ForgetEverything();
    Populate(6);
    if (zeroLifespan) {
      for (int16_t& v : world.Config.lifespanRange) v = 0;
      for (int16_t& v : world.Config.lifespanMin) v = 0;
    } else {
      for (int16_t& v : world.Config.incubation) v = 0;
    }
    // Only the file matters here; the returned bytes are not needed.
    SaveBytes();
    ForgetEverything();
    // Replaces the configuration left by the reset, so its values cannot pass for ones the loader
    // filled in.
    world.Config = SimConfig{};
    LoadReport report;
    ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
    const SimConfig& c = world.Config;
    for (int d = 0; d < 4; ++d) {
      EXPECT_EQ(c.lifespanRange[d], zeroLifespan ? fresh.lifespanRange[d] : 10 + d);
      EXPECT_EQ(c.lifespanMin[d], zeroLifespan ? fresh.lifespanMin[d] : 2 + d);
      // For d = 2 the kept value is 140; in the other round the default is expected instead.
      EXPECT_EQ(c.incubation[d], zeroLifespan ? 120 + 10 * d : fresh.incubation[d]);
    }
    EXPECT_TRUE(report.lines.empty()) << "an old file's zeros are not damage";
  }
}

// The temporary files a save may have left in a folder (none, when it ends).
std::vector<std::string> TempFilesIn(const std::string& folder) {
  // Looks for ".tmp-" with the dash, so a file ending in plain ".tmp" is not listed.
  std::vector<std::string> found;
  // With an error code the iterator does not throw when the path is missing or is not a folder;
  // the list just stays empty. The case below whose parent is a plain file needs this.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos)
      found.push_back(entry.path().string());
  return found;
}

// Saves that cannot complete: the old file stays, nothing is left behind,
// and the message names the file and the cause once.
TEST_F(SavedFile, FailedSaveKeepsThePreviousFile) {
  Populate(7);
  const Bytes previous = SaveBytes();
  const struct {
    const char* what;
    // Each function runs inside the loop, so an obstacle is created just before its own save is
    // tried.
    std::function<std::string()> arrange;  // returns the path to save to
    std::string cause;
  } cases[] = {
      {"a file where the folder should be",
       [&] {
         WriteFileBytes(folder + "/plain", {1, 2, 3});
         return folder + "/plain/Larvium.SIM";
       },
       "cannot create a temporary file in \"" + folder + "/plain\" (" + std::strerror(ENOTDIR) +
           ")."},
      {"a folder at the save's name",
       [&] {
         std::filesystem::create_directories(folder + "/blocked/Larvium.SIM/inside");
         return folder + "/blocked/Larvium.SIM";
       },
       "it is not a regular file; it was left as it was."},
      {"a FIFO at the save's name",
       [&] {
         std::filesystem::create_directory(folder + "/fifo");
         // Opening a FIFO for writing normally blocks until something reads it, so a save that
         // opened it would hang the test instead of failing.
         EXPECT_EQ(::mkfifo((folder + "/fifo/Larvium.SIM").c_str(), 0644), 0);
         return folder + "/fifo/Larvium.SIM";
       },
       "it is not a regular file; it was left as it was."},
  };
  for (const auto& c : cases) {
    const std::string target = c.arrange();
    std::string error;
    world.TickCount = 5;  // a newer state that must not reach the disk
    EXPECT_FALSE(SaveSimulationAs(world, view, target, &error)) << c.what;
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(error.rfind("\"" + target + "\" could not be saved: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find("previous save"), std::string::npos) << "there was none: " << error;
    // The saves go to other targets, so the file from the start of the test must be unchanged
    // after each case.
    EXPECT_EQ(FirstDifference(ReadFileBytes(path), previous), "") << c.what;
    EXPECT_TRUE(TempFilesIn(std::filesystem::path(target).parent_path()).empty()) << c.what;
  }
  // The obstacles themselves must also survive: the inner folder shows that the blocking folder
  // was not emptied.
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/blocked/Larvium.SIM/inside"));
  EXPECT_TRUE(std::filesystem::is_fifo(folder + "/fifo/Larvium.SIM"));
}

// Names a save might have used, taken by leftovers of any kind, are passed
// over and left alone: they may be another process's.
TEST_F(SavedFile, LeftoverTemporaryNamesDoNotStopASave) {
  Populate(9);
  std::filesystem::create_symlink(folder + "/nowhere/y", path + ".tmp");  // dangling
  // The save runs in this same process, so its id is part of the names to block. Numbers 0 to 2
  // are taken by a link, a folder and a file.
  const std::string own = path + ".tmp-" + std::to_string(::getpid()) + "-";
  std::filesystem::create_symlink(folder + "/nowhere/x", own + "0");  // dangling
  std::filesystem::create_directory(own + "1");
  WriteFileBytes(own + "2", {1, 2, 3});
  std::filesystem::permissions(own + "2", std::filesystem::perms::owner_read);
  // The first round creates the save and the second replaces it, so both have to get past the
  // leftovers.
  for (int round = 0; round < 2; ++round) {
    const Bytes file = SaveBytes();
    EXPECT_EQ(file.size(), kSavedFileBytes);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp"));
  EXPECT_TRUE(std::filesystem::is_symlink(own + "0"));
  // Had a save written through one of the dangling links, the target folder would have had to
  // exist.
  EXPECT_FALSE(std::filesystem::exists(folder + "/nowhere"));
  EXPECT_TRUE(std::filesystem::is_directory(own + "1"));
  EXPECT_EQ(ReadFileBytes(own + "2"), (Bytes{1, 2, 3}));
  // The link ending in plain ".tmp" does not count, which leaves the three numbered names.
  EXPECT_EQ(TempFilesIn(folder).size(), 3u) << "only the three leftovers";
}

TEST_F(SavedFile, WriteErrorPartWayFailsTheSaveAndNamesTheCause) {
  Populate(8);
  const Bytes previous = SaveBytes();
  world.TickCount = 5;
  // A file-size limit makes the writes past 100000 bytes fail (EFBIG).
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &small);
  // Results are only stored while the limit is active and judged once it is lifted, so the test's
  // own output is not affected by it.
  std::string error, firstError;
  const bool saved = SaveSimulationAs(world, view, path, &error);
  // Nothing exists under this name yet, so this failure must be reported without mentioning a
  // previous save.
  const bool firstSaved = SaveSimulationAs(world, view, folder + "/First.SIM", &firstError);
  // The limit is lifted before the signal gets its default action back, since that action would
  // end the process on an oversized write.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved);
  // The prefix stops at the opening quote, so the name of the file being written is left open.
  EXPECT_EQ(error.rfind("\"" + path + "\" could not be saved: cannot write \"", 0), 0u) << error;
  EXPECT_NE(error.find(" (" + std::string(std::strerror(EFBIG)) +
                       "); the previous save was left as it was."),
            std::string::npos)
      << error;
  EXPECT_EQ(FirstDifference(ReadFileBytes(path), previous), "");
  EXPECT_FALSE(firstSaved);
  // The closing bracket is followed directly by a full stop, where the message for an existing
  // save goes on.
  EXPECT_NE(firstError.find("(" + std::string(std::strerror(EFBIG)) + ")."), std::string::npos)
      << firstError;
  EXPECT_EQ(firstError.find("previous"), std::string::npos) << firstError;
  // A partly written file must not appear under the final name.
  EXPECT_FALSE(std::filesystem::exists(folder + "/First.SIM"));
  EXPECT_TRUE(TempFilesIn(folder).empty());
}

}  // namespace
