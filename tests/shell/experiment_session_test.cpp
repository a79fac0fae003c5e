// Whole headless runs with the experiment options, each in its own folder:
// every output read back and checked against the run itself (the statistics
// file, the bug table the run left, the saved file), and the same seed giving
// the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "files/resources.h"
#include "platform/headless/headless_platform.h"
#include "shell/options.h"
#include "shell/session.h"
#include "sim/world.h"
#include "support/working_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a CSV file after its header, split into fields.
std::vector<std::vector<std::string>> CsvRows(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream fieldsIn(line);
    std::string field;
    while (std::getline(fieldsIn, field, ',')) fields.push_back(field);
    if (line.back() == ',') fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}

class ExperimentRun : public WorkingFolderTest {
 protected:
  ExperimentRun() : WorkingFolderTest("larvium-experiment-") {}
  void SetUp() override {
    WorkingFolderTest::SetUp();
    SetExecutableDirectory(LARVIUM_BUILD_DIR);
  }

  // A headless run with the given arguments after --headless.
  static int Run(std::vector<std::string> args, HeadlessPlatform* platform = nullptr) {
    args.insert(args.begin(), "--headless");
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    if (!parsed.ok) return -1;
    HeadlessPlatform own;
    return RunLarvium(parsed.line, platform ? *platform : own);
  }

  // The world of the last run.
  World& world = ShellWorld();
};

TEST_F(ExperimentRun, StatsEveryThinsTheLinesAndAlwaysWritesTheLastTick) {
  struct Case {
    const char* every;
    std::vector<int> ticks;
  } cases[] = {
      // A new world's files start with the world as it was made, at tick 0.
      {"300", {0, 300, 600, 900, 1000}},
      {"100", {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
      {"1000", {0, 1000}},
      {"5000", {0, 1000}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"--new", "--seed", "3", "--ticks", "1000", "--stats", "s.csv", "--genes",
                   "g.csv", "--stats-every", c.every}),
              0);
    std::vector<int> statsTicks, genesTicks;
    for (const auto& row : CsvRows("s.csv")) statsTicks.push_back(std::stoi(row[0]));
    for (const auto& row : CsvRows("g.csv")) genesTicks.push_back(std::stoi(row[0]));
    EXPECT_EQ(statsTicks, c.ticks) << c.every;
    std::vector<int> fourEach;
    for (int t : c.ticks) fourEach.insert(fourEach.end(), 4, t);
    EXPECT_EQ(genesTicks, fourEach) << c.every;
  }
  // A continued world keeps the rhythm of its own tick count: from 1000,
  // 450 more ticks give the lines of 1200 and of the last, 1450.
  ASSERT_EQ(Run({"--continue", "--ticks", "450", "--stats", "s.csv", "--stats-every", "300"}), 0);
  std::vector<int> continued;
  for (const auto& row : CsvRows("s.csv")) continued.push_back(std::stoi(row[0]));
  EXPECT_EQ(continued, (std::vector<int>{1200, 1450}));
  // Without --stats-every, every tick has its line.
  ASSERT_EQ(Run({"--new", "--seed", "3", "--ticks", "50", "--stats", "s.csv"}), 0);
  EXPECT_EQ(CsvRows("s.csv").size(), 51u);
}

TEST_F(ExperimentRun, TheLastGenesLinesAreARecountOfTheBugTable) {
  ASSERT_EQ(Run({"--new", "--seed", "11", "--ticks", "2500", "--genes", "g.csv", "--stats-every",
                 "1000"}),
            0);
  // The run leaves its world in the tables: count it again here, directly.
  const char* names[4] = {"abnormal", "herbivore", "carnivore", "omnivore"};
  const auto rows = CsvRows("g.csv");
  ASSERT_EQ(rows.size(), 16u);
  int checked = 0;
  for (size_t r = rows.size() - 4; r < rows.size(); ++r) {
    const auto& row = rows[r];
    EXPECT_EQ(row[0], "2500");
    int diet = 0;
    while (diet < 4 && row[1] != names[diet]) ++diet;
    ASSERT_LT(diet, 4) << row[1];
    double n = 0, sum[6] = {}, squares[6] = {}, males = 0, age = 0, speed = 0, vision = 0,
           energy = 0, maturation = 0;
    for (int b = 1; b <= kMaxBugs; ++b) {
      const BugRec& bug = world.Bugs[b];
      const BugExtRec& ext = world.BugExt[b];
      if (bug.hp == 0 || ((ext.traits >> 6) & 3) != diet) continue;
      ++n;
      const int genes[6] = {(ext.genes & 7) + 1,         ((ext.genes >> 3) & 7) + 1,
                            ((ext.genes >> 6) & 7) + 1,  ((ext.genes >> 9) & 7) + 1,
                            ((ext.genes >> 12) & 7) + 1, (ext.visGene & 7) + 1};
      for (int g = 0; g < 6; ++g) {
        sum[g] += genes[g];
        squares[g] += genes[g] * genes[g];
      }
      males += ext.genes >> 15;
      age += bug.age;
      speed += 2 * genes[4] + 4;
      vision += 32 * genes[5] + 128;
      energy += 800 * genes[1] + 8200;
      maturation += 91 * (ext.traits >> 12) + 728;
    }
    ASSERT_EQ(std::stoi(row[2]), static_cast<int>(n)) << names[diet];
    // The last two columns are the births and deaths, not counted here.
    if (n == 0) {
      for (size_t k = 3; k + 2 < row.size(); ++k) EXPECT_EQ(row[k], "");
      continue;
    }
    std::vector<double> want;
    for (int g = 0; g < 6; ++g) {
      const double mean = sum[g] / n;
      want.push_back(mean);
      want.push_back(std::sqrt(std::max(0.0, squares[g] / n - mean * mean)));
    }
    for (double v : {males, speed, vision, energy, maturation, age}) want.push_back(v / n);
    ASSERT_EQ(row.size(), 3 + want.size() + 2);
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_NEAR(std::stod(row[3 + k]), want[k], 0.00006) << names[diet] << " column " << 3 + k;
    }
    ++checked;
  }
  EXPECT_GE(checked, 2);  // at least herbivores and carnivores lived
}

TEST_F(ExperimentRun, TheSummaryAgreesWithTheStatsFileAndReportsExtinctions) {
  // Carnivores that live at most five minutes and get no minimum share: a
  // world in which some diet dies out.
  ASSERT_EQ(Run({"--new", "--seed", "7", "--ticks", "8000", "--set", "carn-lifespan-min=1", "--set",
                 "carn-lifespan-max=5", "--set", "min-carnivores=0", "--stats", "s.csv",
                 "--summary", "run.json"}),
            0);
  const auto j = nlohmann::json::parse(ReadFile("run.json"));
  EXPECT_EQ(j["seed"], 7u);
  EXPECT_EQ(j["ticks_requested"], 8000u);
  EXPECT_EQ(j["ticks_run"], 8000u);
  EXPECT_EQ(j["final_tick"], 8000);
  EXPECT_EQ(j["ended"], "ticks");
  EXPECT_EQ(j["settings"]["carn-lifespan-max"], 5);
  EXPECT_EQ(j["settings"]["min-carnivores"], 0);
  EXPECT_GT(j["wall_seconds"].get<double>(), 0);
  EXPECT_GT(j["ticks_per_second"].get<double>(), 0);

  auto rows = CsvRows("s.csv");
  ASSERT_EQ(rows.size(), 8001u);
  // The tick-0 line is the world before the first tick, which the summary's
  // figures start from.
  ASSERT_EQ(rows.front()[0], "0");
  const auto before = rows.front();
  rows.erase(rows.begin());
  const char* names[5] = {"total", "herbivore", "carnivore", "omnivore", "abnormal"};
  int extinct = 0;
  for (int s = 0; s < 5; ++s) {
    int least = 1 << 30, greatest = -1, extinctions = 0, recoveries = 0;
    double sum = 0;
    std::optional<int> firstExtinct;
    // A diet dies out when a line without members follows one with them,
    // the world before the first tick included.
    int previous = std::stoi(before[1 + s]);
    for (const auto& row : rows) {
      const int count = std::stoi(row[1 + s]);
      least = std::min(least, count);
      greatest = std::max(greatest, count);
      sum += count;
      if (previous > 0 && count == 0) {
        ++extinctions;
        if (!firstExtinct) firstExtinct = std::stoi(row[0]);
      }
      // A return counts only after a death: a diet's first members (the
      // first omnivore) have recovered from nothing.
      if (previous == 0 && count > 0 && extinctions > 0) ++recoveries;
      previous = count;
    }
    const auto& p = j["populations"][names[s]];
    EXPECT_EQ(p["final"], std::stoi(rows.back()[1 + s])) << names[s];
    EXPECT_EQ(p["least"], least) << names[s];
    EXPECT_EQ(p["greatest"], greatest) << names[s];
    EXPECT_NEAR(p["mean"].get<double>(), sum / 8000, 1e-9) << names[s];
    EXPECT_EQ(p["extinctions"], extinctions) << names[s];
    EXPECT_EQ(p["recoveries"], recoveries) << names[s];
    if (firstExtinct) {
      EXPECT_EQ(p["first_extinct_tick"], *firstExtinct) << names[s];
      ++extinct;
    } else {
      EXPECT_TRUE(p["first_extinct_tick"].is_null()) << names[s];
    }
  }
  EXPECT_GE(extinct, 1);
  // Written whole through a temporary file, which is gone.
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
  }
}

TEST_F(ExperimentRun, TheSameSeedGivesTheSameFiles) {
  const std::vector<std::string> args = {
      "--new",    "--seed", "5",       "--ticks", "3000",          "--set", "herb-incubation=60",
      "--stats",  "s.csv",  "--genes", "g.csv",   "--stats-every", "250",   "--summary",
      "run.json", "--plot", "p.png"};
  ASSERT_EQ(Run(args), 0);
  fs::create_directory("first");
  for (const char* f : {"s.csv", "g.csv", "run.json", "p.png"})
    fs::rename(f, fs::path("first") / f);
  fs::remove("Larvium.SIM");
  ASSERT_EQ(Run(args), 0);
  for (const char* f : {"s.csv", "g.csv", "p.png"}) {
    EXPECT_EQ(ReadFile(f), ReadFile(fs::path("first") / f)) << f;
  }
  EXPECT_EQ(ReadFile("p.png").rfind("\x89PNG", 0), 0u);
  auto a = nlohmann::json::parse(ReadFile("run.json"));
  auto b = nlohmann::json::parse(ReadFile("first/run.json"));
  for (const char* timing : {"wall_seconds", "ticks_per_second"}) {
    a.erase(timing);
    b.erase(timing);
  }
  EXPECT_EQ(a, b);
}

TEST_F(ExperimentRun, SettingsAreSavedWithTheWorldAndApplyToAContinuedOne) {
  ASSERT_EQ(Run({"--new", "--seed", "1", "--ticks", "3", "--set", "herb-incubation=60", "--set",
                 "omni-lifespan-min=9"}),
            0);
  // The saved file holds them: a continued run with no tick sees them.
  ASSERT_EQ(Run({"--continue", "--ticks", "0"}), 0);
  EXPECT_EQ(world.Config.incubation[kHerbivore], 60);
  EXPECT_EQ(world.Config.lifespanMin[kOmnivore], 9);
  EXPECT_EQ(world.Config.lifespanRange[kOmnivore], 17);  // the maximum moved with it
  EXPECT_EQ(world.Config.incubation[kCarnivore], 150);

  // A continued world measures a maximum from its own minimum (9 here).
  ASSERT_EQ(Run({"--continue", "--ticks", "1", "--set", "omni-lifespan-max=20"}), 0);
  EXPECT_EQ(world.Config.lifespanRange[kOmnivore], 11);
  const std::string saved = ReadFile("Larvium.SIM");
  HeadlessPlatform p;
  EXPECT_EQ(Run({"--continue", "--ticks", "1", "--set", "omni-lifespan-max=12"}, &p), 2);
  EXPECT_NE(p.errors.find("from 13 to 84 with a minimum lifespan of 9"), std::string::npos)
      << p.errors;
  EXPECT_EQ(ReadFile("Larvium.SIM"), saved);  // refused before anything was saved
}

TEST_F(ExperimentRun, OutputsThatCannotBeWritten) {
  // A CSV that cannot be created: exit 2 before anything starts.
  HeadlessPlatform p;
  EXPECT_EQ(Run({"--new", "--ticks", "5", "--genes", "no/such/folder/g.csv"}, &p), 2);
  EXPECT_NE(p.errors.find("cannot create no/such/folder/g.csv"), std::string::npos);
  EXPECT_FALSE(fs::exists("Larvium.SIM"));
  // A summary or plot written only at the end is checked up front as well.
  for (const char* option : {"--summary", "--plot"}) {
    HeadlessPlatform q;
    EXPECT_EQ(Run({"--new", "--ticks", "5", option, "no/such/out"}, &q), 2) << option;
    EXPECT_EQ(q.errors, "larvium: cannot create no/such/out: No such file or directory\n");
    EXPECT_EQ(q.console, "");  // nothing ran
    EXPECT_FALSE(fs::exists("Larvium.SIM"));
  }
}

// A headless run whose standard error is a terminal.
class TerminalPlatform : public HeadlessPlatform {
 public:
  bool ErrorIsTerminal() override { return true; }
};

TEST_F(ExperimentRun, TheProgressLineOnlyOnATerminalAndNotWhenQuiet) {
  TerminalPlatform terminal;
  ASSERT_EQ(Run({"--new", "--seed", "2", "--ticks", "12000"}, &terminal), 0);
  EXPECT_NE(terminal.errors.find("\rtick "), std::string::npos);
  EXPECT_NE(terminal.errors.find(" ticks/s  population "), std::string::npos);
  // The line is cleared at the end, so what follows starts on a clean line.
  EXPECT_EQ(terminal.errors.substr(terminal.errors.size() - 4), "\r\033[K");

  TerminalPlatform quiet;
  ASSERT_EQ(Run({"--new", "--seed", "2", "--ticks", "12000", "--quiet"}, &quiet), 0);
  EXPECT_EQ(quiet.errors, "");
  HeadlessPlatform notTerminal;
  ASSERT_EQ(Run({"--new", "--seed", "2", "--ticks", "12000"}, &notTerminal), 0);
  EXPECT_EQ(notTerminal.errors, "");
}

}  // namespace
