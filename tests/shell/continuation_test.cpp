// A world saved and continued runs on as the same world run unbroken: the
// save, the statistics, gene, gene-count and lineage files, the summary's
// figures and the plot of a run broken into pieces (each continuing the
// last one's save with --resume-outputs) equal those of one unbroken run,
// byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/resources.h"
#include "platform/headless/headless_platform.h"
#include "shell/options.h"
#include "shell/session.h"
#include "support/file_contents.h"
#include "support/working_folder.h"

namespace fs = std::filesystem;

namespace {

const char* const kCompared[] = {"Larvium.SIM", "s.csv", "g.csv", "gc.csv", "l.csv", "p.png"};

class Continuation : public WorkingFolderTest {
 protected:
  Continuation() : WorkingFolderTest("larvium-continuation-") {}
  void SetUp() override {
    WorkingFolderTest::SetUp();
    SetExecutableDirectory(LARVIUM_BUILD_DIR);
  }

  // One headless run in the folder with every output of the experiment.
  static void RunIn(const fs::path& folder, std::vector<std::string> args,
                    const std::vector<std::string>& settings) {
    const fs::path back = fs::current_path();
    fs::create_directories(folder);
    fs::current_path(folder);
    for (const std::string& s : settings) {
      args.push_back("--set");
      args.push_back(s);
    }
    for (const char* a : {"--headless", "--stats", "s.csv", "--genes", "g.csv", "--gene-counts",
                          "gc.csv", "--lineage", "l.csv", "--summary", "sum.json", "--plot",
                          "p.png", "--stats-every", "50", "--resume-outputs"}) {
      args.push_back(a);
    }
    const ParsedCommandLine parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    HeadlessPlatform platform;
    EXPECT_EQ(RunLarvium(parsed.line, platform), 0);
    fs::current_path(back);
  }

  // The summary without what the clock decides.
  static nlohmann::json Figures(const fs::path& file) {
    nlohmann::json j = nlohmann::json::parse(ReadFileText(file));
    j.erase("wall_seconds");
    j.erase("ticks_per_second");
    return j;
  }
};

TEST_F(Continuation, PiecesOfARunEqualTheUnbrokenRun) {
  struct Case {
    const char* name;
    uint64_t seed;
    std::vector<int> stops;  // the world's ticks at which a piece ends
    std::vector<std::string> settings;
  } cases[] = {
      {"continued once", 3, {1000, 1500}, {}},
      {"continued twice", 4, {600, 1030, 1500}, {}},
      // The histories shift at every multiple of 8192 (the log history's
      // last block with it).
      {"across tick 8192", 5, {8190, 8200}, {}},
      // Bugs hatch into evicted slots once the table is full.
      {"at the table's cap",
       1,
       {6500, 7000},
       {"herb-incubation=10", "carn-incubation=500", "herb-lifespan-min=15",
        "herb-lifespan-max=90"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string seed = std::to_string(c.seed);
    const fs::path whole = fs::path(c.name) / "whole", pieces = fs::path(c.name) / "pieces";
    RunIn(whole, {"--new", "--seed", seed, "--ticks", std::to_string(c.stops.back())}, c.settings);
    RunIn(pieces, {"--new", "--seed", seed, "--ticks", std::to_string(c.stops.front())},
          c.settings);
    for (size_t i = 1; i < c.stops.size(); ++i) {
      RunIn(pieces, {"--continue", "--to-tick", std::to_string(c.stops[i])}, {});
    }
    for (const char* file : kCompared) {
      const std::string a = ReadFileText(whole / file), b = ReadFileText(pieces / file);
      EXPECT_FALSE(a.empty()) << file;
      EXPECT_TRUE(a == b) << file << " differs (" << a.size() << " and " << b.size() << " bytes)";
    }
    EXPECT_EQ(Figures(whole / "sum.json"), Figures(pieces / "sum.json"));
  }
}

TEST_F(Continuation, LinesAfterTheSaveAreCutBackAndASeedStartsAfresh) {
  RunIn("whole", {"--new", "--seed", "9", "--ticks", "1400"}, {});
  RunIn("cut", {"--new", "--seed", "9", "--ticks", "1000"}, {});
  // What a run killed after its save at 1000 had written on: lines past the
  // save, and one cut off in the middle.
  {
    std::ofstream("cut/s.csv", std::ios::app) << "1050,1,1,0,0,0\n1100,2";
    std::ofstream("cut/l.csv", std::ios::app) << "99999,[NONE],0,1075,,,herbivore";
  }
  RunIn("cut", {"--continue", "--to-tick", "1400"}, {});
  for (const char* file : {"s.csv", "l.csv", "Larvium.SIM"}) {
    EXPECT_TRUE(ReadFileText("whole" / fs::path(file)) == ReadFileText("cut" / fs::path(file)))
        << file;
  }
  // --seed on a continued world seeds it afresh, as it always did: another
  // world than the unbroken one.
  RunIn("seeded", {"--new", "--seed", "9", "--ticks", "1000"}, {});
  RunIn("seeded", {"--continue", "--seed", "9", "--to-tick", "1400"}, {});
  EXPECT_FALSE(ReadFileText("whole/Larvium.SIM") == ReadFileText("seeded/Larvium.SIM"));
}

}  // namespace
