/*
 * Calls the sweep program's verbs inside the test process with argument lists as typed, and checks
 * the exit code, the error text and the files left behind. PlanVerb writes sweep.json and the run
 * folders, which the other verbs need, so a test that expects success from SlurmVerb plans first.
 * A refused command line gives exit code 2 and one line on standard error.
 */
#include "verbs.h"

#include <gtest/gtest.h>

#include "plan.h"
#include "sweep_fixture.h"

namespace {

// Runs a verb and returns its exit code, with what it wrote on standard error.
int Verb(int (*verb)(const Args&), const Args& args, std::string* err) {
  // Both streams are captured so that a verb's output stays out of the test log; only the error
  // text is handed back. Each capture must be ended before the next call, since gtest allows one
  // at a time for a stream.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int code = verb(args);
  testing::internal::GetCapturedStdout();
  *err = testing::internal::GetCapturedStderr();
  return code;
}

void ExpectOneLineError(const std::string& err, const std::string& what) {
  // rfind from position 0 can match only at the very start, so this tests the prefix.
  EXPECT_EQ(err.rfind("larvium-sweep: ", 0), 0u) << what << ": " << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << ": " << err;
}

TEST(SweepVerbs, BadPlanCommandLinesAreOneLineErrorsAndMakeNothing) {
  TempFolder temp;
  const std::string out = temp.path() + "/out";
  const Args base = {out, "--larvium", "/bin/true", "--seeds", "1-3", "--ticks", "10"};
  // Adds words to a command line that has all a plan needs, so the added words are what gets
  // refused.
  auto with = [&](Args extra) {
    Args a = base;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // Naming the same --set parameter twice is an error, even with different values.
  const Args cases[] = {
      {},
      {out},
      {out, "--seeds", "1-3"},
      {out, "--ticks", "10"},
      {out, "--seeds", "1-3", "--ticks", "0"},
      {out, "--seeds", "1-3", "--ticks", "ten"},
      {out, "--seeds", "3-1", "--ticks", "10"},
      with({"--set", "speed=1"}),
      with({"--set", "herb-lifespan-min=5", "--set", "herb-lifespan-min=8"}),
      with({"--stats-every", "0"}),
      with({"--bogus"}),
      with({"another-folder"}),
      with({"--set"}),  // a value missing at the end
  };
  for (const Args& args : cases) {
    std::string err, joined;
    for (const std::string& a : args) joined += a + " ";
    EXPECT_EQ(Verb(PlanVerb, args, &err), 2) << joined;
    ExpectOneLineError(err, joined);
    // All cases share one folder name, so a folder made by any of them would fail this check for
    // the later ones too.
    EXPECT_FALSE(std::filesystem::exists(out)) << joined;
  }
}

TEST(SweepVerbs, PlanningAgainKeepsAPlanAndRefusesToReplaceIt) {
  TempFolder temp;
  const std::string out = temp.path() + "/out";
  const Args args = {out, "--larvium", "/bin/true", "--seeds", "1-2", "--ticks", "10"};
  std::string err;
  ASSERT_EQ(Verb(PlanVerb, args, &err), 0) << err;
  // Read before planning again, so the comparison at the end covers both the repeated plan and the
  // refused one.
  std::string plan = ReadText(out + "/sweep.json");
  EXPECT_TRUE(std::filesystem::is_directory(out + "/runs/c1-s2"));
  EXPECT_EQ(Verb(PlanVerb, args, &err), 0) << "the same plan again: " << err;
  Args other = args;
  // Element 4 is the value after --seeds; a third seed makes it a different plan.
  other[4] = "1-3";
  EXPECT_EQ(Verb(PlanVerb, other, &err), 2);
  ExpectOneLineError(err, "another plan");
  EXPECT_EQ(ReadText(out + "/sweep.json"), plan);
}

// Every option takes --name=value as well; --help plans nothing.
TEST(SweepVerbs, OptionsTakeTheEqualsFormAndHelpOnlyPrints) {
  TempFolder temp;
  const std::string out = temp.path() + "/out";
  std::string err;
  // --ticks is missing here, yet --help still ends with 0, since it is honoured before the plan is
  // checked for completeness.
  EXPECT_EQ(Verb(PlanVerb, {out, "--seeds=1-2", "--help"}, &err), 0) << err;
  EXPECT_FALSE(std::filesystem::exists(out));
  // The folder comes last here, so its place among the options does not matter.
  ASSERT_EQ(Verb(PlanVerb,
                 {"--larvium=/bin/true", "--seeds=1-2", "--ticks=10", "--stats-every=5",
                  "--set=herb-incubation=10,20", out},
                 &err),
            0)
      << err;
  SweepPlan plan;
  ASSERT_TRUE(LoadPlan(out, &plan, &err)) << err;
  // Two seeds times the two values of herb-incubation give four runs.
  EXPECT_EQ(plan.runs.size(), 4u);
  EXPECT_EQ(plan.ticks, 10u);
  EXPECT_EQ(plan.statsEvery, 5u);
  EXPECT_EQ(std::filesystem::path(plan.larvium).filename(), "true");
  // Works on the folder planned above and writes sweep.sbatch into it.
  EXPECT_EQ(Verb(SlurmVerb, {out, "--time=10", "--partition=batch", "--jobs=1"}, &err), 0) << err;
  EXPECT_NE(ReadText(out + "/sweep.sbatch").find("#SBATCH --time=10\n"), std::string::npos);
  // An empty value, a value for an option that takes none, and a second folder are all refused.
  for (const Args& args : {Args{out, "--jobs="}, Args{out, "--submit=yes"}, Args{out, out}}) {
    EXPECT_EQ(Verb(SlurmVerb, args, &err), 2) << args[1];
    ExpectOneLineError(err, args[1]);
  }
}

TEST(SweepVerbs, OtherVerbsNeedAPlannedFolderAndSoundArguments) {
  TempFolder temp;
  std::string err;
  const std::string none = temp.path() + "/nothing here";
  for (auto verb : {RunVerb, SlurmVerb, GatherVerb}) {
    EXPECT_EQ(Verb(verb, {none}, &err), 2);
    ExpectOneLineError(err, "no plan");
    EXPECT_EQ(Verb(verb, {}, &err), 2);
    ExpectOneLineError(err, "no folder");
  }
  // The JSON breaks off after "ticks":, like a file cut short while being written.
  WriteText(temp.path() + "/damaged/sweep.json", "{\"program\": \"larvium-sweep\", \"ticks\":");
  EXPECT_EQ(Verb(GatherVerb, {temp.path() + "/damaged"}, &err), 2);
  ExpectOneLineError(err, "damaged plan");
  for (const Args& args : {Args{none, "--jobs", "0"}, Args{none, "--sshloginfile", none + "/x"},
                           Args{none, "--jobs"}}) {
    EXPECT_EQ(Verb(RunVerb, args, &err), 2) << args[1];
    ExpectOneLineError(err, args[1]);
  }
  for (const Args& args :
       {Args{none, "--time", "1h"}, Args{none, "--partition", "a;b"}, Args{none, "--jobs", "x"}}) {
    EXPECT_EQ(Verb(SlurmVerb, args, &err), 2) << args[1];
    ExpectOneLineError(err, args[1]);
  }
}

}  // namespace
