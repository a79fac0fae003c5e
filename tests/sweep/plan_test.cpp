/*
 * Checks how a sweep is asked for, expanded into runs, saved and turned into shell jobs. Seed
 * lists and settings are parsed from text into a SweepPlan, ExpandRuns crosses them into numbered
 * runs, and JobLine makes one shell line of each run. A plan is also written as JSON and read
 * back, either strictly as the same runs or as a request that asks for the same again. Since names
 * and values end up in folder names and shell lines, much of the testing is about refusing input
 * and quoting it.
 */
#include "plan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "shell_quote.h"
#include "sweep_fixture.h"

namespace {

// Ranges include both ends. The one that ends at 2^64 - 1 matters because a counter compared with
// <= would wrap to 0 there and never stop.
TEST(SweepPlan, SeedListsExpandInOrderAndBadOnesAreRefused) {
  struct Case {
    const char* text;
    std::vector<uint64_t> seeds;  // empty: refused
  } cases[] = {
      {"1-3", {1, 2, 3}},
      {"5", {5}},
      {"1,4,10-12", {1, 4, 10, 11, 12}},
      {"18446744073709551614-18446744073709551615", {UINT64_MAX - 1, UINT64_MAX}},
      {"", {}},
      {"3-1", {}},
      {"1-", {}},
      {"-2", {}},
      {"a", {}},
      {"1,,2", {}},
      {"1,", {}},
      {"1-3,2", {}},                   // a seed twice would give two runs one folder
      {"18446744073709551616", {}},    // past 2^64 - 1
      {"0-18446744073709551615", {}},  // too many: refused at once, not after filling memory
  };
  for (const Case& c : cases) {
    std::vector<uint64_t> seeds;
    std::string error;
    bool ok = ParseSeedList(c.text, &seeds, &error);
    EXPECT_EQ(ok, !c.seeds.empty()) << c.text;
    if (ok) {
      EXPECT_EQ(seeds, c.seeds) << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(SweepPlan, SettingsTakeKnownNamesAndWholeNumbersOnly) {
  SweepSetting s;
  std::string error;
  ASSERT_TRUE(ParseSweepSetting("herb-lifespan-min=5,8", &s, &error)) << error;
  EXPECT_EQ(s.name, "herb-lifespan-min");
  EXPECT_EQ(s.values, (std::vector<std::string>{"5", "8"}));
  // Written as larvium's summary writes them, so a finished run is recognised.
  ASSERT_TRUE(ParseSweepSetting("min-herbivores=05,-0,-3", &s, &error)) << error;
  EXPECT_EQ(s.values, (std::vector<std::string>{"5", "0", "-3"}));
  // The value rule is whole numbers, so shell characters fail it without a list of their own.
  // \"5,05\" is refused because both come to 5 once written plainly, and the upper-case name shows
  // that case counts.
  for (const char* bad : {"herb-lifespan-min", "speed=3", "herb-lifespan-min=5;rm -rf x",
                          "herb-lifespan-min=$(touch x)", "herb-lifespan-min='5'",
                          "herb-lifespan-min=", "herb-lifespan-min=5,", "herb-lifespan-min=5,05",
                          "herb-lifespan-min=1234567890", "HERB-lifespan-min=5", "=5"}) {
    EXPECT_FALSE(ParseSweepSetting(bad, &s, &error)) << bad;
  }
}

// The seed changes fastest, then the last setting, and the first setting slowest. Two seeds, two
// values and three values give 2 * 2 * 3 = 12 runs.
TEST(SweepPlan, RunsAreSeedsTimesEveryCombinationFirstSettingSlowest) {
  SweepPlan plan;
  plan.seeds = {7, 9};
  plan.settings = {{"min-herbivores", {"5", "10"}}, {"carn-incubation", {"100", "150", "200"}}};
  std::string error;
  ASSERT_TRUE(ExpandRuns(plan, &error)) << error;
  ASSERT_EQ(plan.runs.size(), 12u);
  EXPECT_EQ(plan.runs[0].id, "c1-s7");
  EXPECT_EQ(plan.runs[1].id, "c1-s9");
  // Index 7 is 3 * 2 + 1: three whole combinations of two seeds come before it, then the second
  // seed, 9.
  const SweepRun& r = plan.runs[7];  // combination 4: second min-herbivores, first incubation
  EXPECT_EQ(r.id, "c4-s9");
  EXPECT_EQ(r.combination, 4);
  EXPECT_EQ(r.settings, (std::vector<std::pair<std::string, std::string>>{
                            {"min-herbivores", "10"}, {"carn-incubation", "100"}}));
  EXPECT_EQ(plan.runs[11].id, "c6-s9");

  plan.settings.push_back({"min-herbivores", {"20"}});
  EXPECT_FALSE(ExpandRuns(plan, &error)) << "one setting given twice";

  SweepPlan wide;
  wide.seeds = {1};
  for (int i = 0; i < 11; ++i) wide.settings.push_back({"", {"1", "2", "3", "4"}});
  // Distinct names keep the rule against repeated settings from being what refuses this plan. 4^11
  // is 4194304 runs for a single seed.
  for (int i = 0; i < 11; ++i) wide.settings[i].name = "x" + std::to_string(i);
  EXPECT_FALSE(ExpandRuns(wide, &error)) << "4^11 combinations";
}

TEST(SweepPlan, IdsOfManyCombinationsSortInPlanOrder) {
  SweepPlan plan;
  plan.seeds = {1};
  plan.settings = {{"herb-incubation", {}}};
  for (int v = 0; v < 12; ++v) plan.settings[0].values.push_back(std::to_string(v));
  std::string error;
  ASSERT_TRUE(ExpandRuns(plan, &error));
  // The number is padded to the width of the largest one. Unpadded, c10 would sort before c2.
  EXPECT_EQ(plan.runs[0].id, "c01-s1");
  EXPECT_EQ(plan.runs[11].id, "c12-s1");
}

// The job line run by a shell, with a stand-in for larvium that records where
// it ran and what it was given, in folders whose names a shell would mangle.
TEST(SweepPlan, JobLineRunsLarviumInItsFolderWithExactlyItsArguments) {
  TempFolder temp;
  // The folder name holds a single quote, spaces, both forms of command substitution and double
  // quotes. Wrong quoting would either break the path or create a file called pwned or pwned2.
  std::string base = temp.path() + "/it's a $(touch pwned) `touch pwned2` \"dir\"";
  std::string fake = base + "/bin/lar vium";
  WriteText(fake,
            "#!/bin/sh\npwd >args.txt\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >>args.txt; done\n"
            "[ -e released ] && echo waited >waited.txt\nexit 3\n");
  chmod(fake.c_str(), 0755);

  SweepPlan plan;
  plan.out = base + "/out";
  plan.larvium = fake;
  plan.ticks = 2000;
  plan.seeds = {42};
  plan.statsEvery = 10;
  plan.genes = true;
  plan.settings = {{"herb-lifespan-min", {"5"}}, {"min-carnivores", {"3"}}};
  std::string error;
  ASSERT_TRUE(ExpandRuns(plan, &error));
  std::string folder = RunFolder(plan, plan.runs[0]);
  std::filesystem::create_directories(folder);
  WriteText(folder + "/summary.json", "stale");
  WriteText(temp.path() + "/job.sh", JobLine(plan, plan.runs[0]) + "\n");

  int status = std::system(("cd " + temp.path() + " && bash job.sh").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the job's exit code is larvium's";
  EXPECT_EQ(ReadText(folder + "/args.txt"),
            folder +
                "\n--headless\n--new\n--seed\n42\n--ticks\n2000\n--set\nherb-lifespan-min=5\n"
                "--set\nmin-carnivores=3\n--stats\nstats.csv\n--stats-every\n10\n--genes\n"
                "genes.csv\n--summary\nsummary.json\n");
  EXPECT_EQ(ReadText(folder + "/exit-code"), "3\n");
  EXPECT_FALSE(std::filesystem::exists(folder + "/summary.json")) << "a stale summary stays";
  // A substitution that ran would leave its file in the shell's current folder, which is the
  // starting folder before the cd and the run's folder after it.
  for (const char* name : {"pwned", "pwned2"}) {
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/" + name));
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + name));
  }

  EXPECT_FALSE(std::filesystem::exists(folder + "/waited.txt"));

  // A second start of the run waits until the first has let go of it.
  const std::string quoted = ShellQuote(folder);
  // A background flock holds .run-lock for a second, touching held first and released last. The
  // loop waits for held, so the job can't get in before the lock is taken. If the job ignored the
  // lock, it would run before released exists and leave no waited.txt. The shift by 8 takes the
  // exit code out of the wait status.
  ASSERT_EQ(std::system(("cd " + quoted + " && (flock .run-lock -c 'touch held; sleep 1; touch " +
                         "released' &) && while [ ! -e held ]; do sleep 0.05; done && cd " +
                         temp.path() + " && bash job.sh")
                            .c_str()) >>
                8,
            3);
  EXPECT_TRUE(std::filesystem::exists(folder + "/waited.txt")) << "larvium started beside another";

  // With the folder gone the cd fails, and the job must stop there. If it went on, the exit-code
  // file would land in the folder it was started from.
  std::filesystem::remove_all(folder);
  status = std::system(("cd " + temp.path() + " && bash job.sh 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1) << "a job without its folder fails";
  EXPECT_FALSE(std::filesystem::exists(temp.path() + "/exit-code")) << "and writes nothing";
}

SweepPlan SmallPlan() {
  SweepPlan plan;
  plan.out = "/data/sweep one";
  plan.larvium = "/opt/larvium/bin/larvium";
  plan.ticks = 500;
  // The seeds are out of numeric order on purpose of the read-back tests: sorting them would
  // change the order of the runs.
  plan.seeds = {3, 1};
  plan.settings = {{"omni-incubation", {"100", "200"}}};
  plan.statsEvery = 25;
  std::string error;
  ExpandRuns(plan, &error);
  return plan;
}

// A range is written FIRST:LAST:STEP, and LAST is included when a step lands on it. 60:150:50
// gives 60 and 110, since 160 would be past the end. Repeats are looked for after ranges are
// expanded, so 50:60:10,60 is refused.
TEST(SweepPlan, RangesGiveEveryStepAndMixWithValues) {
  const struct {
    const char* text;
    std::vector<std::string> values;  // empty: refused
  } cases[] = {
      {"herb-incubation=60:160:20", {"60", "80", "100", "120", "140", "160"}},
      {"herb-incubation=60:150:50", {"60", "110"}},  // the last step short of LAST
      {"herb-incubation=10,60:160:50", {"10", "60", "110", "160"}},
      {"min-herbivores=-2:2:2", {"-2", "0", "2"}},
      {"herb-incubation=60:60:10", {"60"}},
      {"herb-incubation=160:60:10", {}},
      {"herb-incubation=60:160:0", {}},
      {"herb-incubation=60:160", {}},
      {"herb-incubation=60:160:x", {}},
      {"herb-incubation=50:60:10,60", {}},  // 60 twice
  };
  for (const auto& c : cases) {
    SweepSetting s;
    std::string error;
    EXPECT_EQ(ParseSweepSetting(c.text, &s, &error), !c.values.empty()) << c.text << error;
    if (!c.values.empty()) {
      EXPECT_EQ(s.values, c.values) << c.text;
    }
  }
}

TEST(SweepPlan, APlanFileWrittenByHandOrAnEarlierSweepsAsksTheSame) {
  SweepPlan plan;
  std::string error;
  // Settings may be given as text, with the same ranges as on the command line, or as an array of
  // numbers. Either way they end up as strings in the plan.
  ASSERT_TRUE(ParsePlanRequest(R"({"ticks": 3000, "seeds": "1-3", "settings":
      {"herb-incubation": "60:160:100", "min-carnivores": [0, 2]}, "stats_every": 100,
      "genes": true, "lineage": true, "autosave_minutes": 0.5})",
                               &plan, &error))
      << error;
  EXPECT_EQ(plan.ticks, 3000u);
  EXPECT_EQ(plan.seeds, (std::vector<uint64_t>{1, 2, 3}));
  ASSERT_EQ(plan.settings.size(), 2u);
  EXPECT_EQ(plan.settings[0].values, (std::vector<std::string>{"60", "160"}));
  EXPECT_EQ(plan.settings[1].values, (std::vector<std::string>{"0", "2"}));
  // tree is not named in the request, so it stays off.
  EXPECT_TRUE(plan.genes && plan.lineage && !plan.tree);
  EXPECT_EQ(plan.autosaveMinutes, 0.5);
  // A sweep.json asks what its plan asked.
  SweepPlan earlier = SmallPlan(), again;
  ASSERT_TRUE(ParsePlanRequest(PlanJson(earlier), &again, &error)) << error;
  EXPECT_EQ(again.seeds, earlier.seeds);
  EXPECT_EQ(again.ticks, earlier.ticks);
  ASSERT_EQ(again.settings.size(), earlier.settings.size());
  EXPECT_EQ(again.settings[0].values, earlier.settings[0].values);
  for (const char* bad : {"[]", "{\"seeds\": \"3-1\"}", "{\"settings\": {\"speed\": [1]}}",
                          "{\"ticks\": \"many\"}"}) {
    EXPECT_FALSE(ParsePlanRequest(bad, &plan, &error)) << bad;
  }
}

TEST(SweepPlan, PlanFileReadsBackToTheSameRuns) {
  SweepPlan plan = SmallPlan(), back;
  std::string error;
  ASSERT_TRUE(ParsePlanJson(PlanJson(plan), &back, &error)) << error;
  // The job lines carry each run's folder, seed and options, so equal text stands for equal runs.
  EXPECT_EQ(JobsText(back), JobsText(plan));
  EXPECT_EQ(back.seeds, plan.seeds);
  EXPECT_EQ(back.statsEvery, 25u);
  EXPECT_FALSE(back.genes);
}

TEST(SweepPlan, DamagedOrEditedPlanFilesAreRefused) {
  std::string good = PlanJson(SmallPlan());
  // Spoils one spot of a good plan. The check that the spot was found matters: if PlanJson changed
  // its layout, the case would otherwise go on with an undamaged text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::string cases[] = {
      good.substr(0, good.size() / 2),                     // cut short
      "[1,2]",                                             // not an object
      replaced("larvium-sweep", "larvium"),                // another program's file
      replaced("\"c1-s3\"", "\"../../etc\""),              // a run pointed elsewhere
      replaced("\"200\"", "\"200; rm -rf ~\""),            // a value that is not a number
      replaced("\"ticks\": 500", "\"ticks\": \"500\""),    // a field of the wrong kind
      replaced("\"/data/sweep one\"", "\"/data/a\\nb\""),  // a line break in a path
  };
  for (const std::string& text : cases) {
    SweepPlan plan;
    std::string error;
    EXPECT_FALSE(ParsePlanJson(text, &plan, &error)) << text.substr(0, 200);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
