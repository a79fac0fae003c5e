/*
 * Checks how the state of a sweep's runs is worked out from what they left on disk. InspectRun
 * weighs a run's summary, its exit-code file and its joblog entry, and InspectRuns does so for the
 * whole plan, taking in the joblog and the engine's messages. SyncJoblog then rewrites the joblog
 * to agree with those outcomes, so it has to come after the inspection. Job numbers in the joblog
 * count from 1, while plan.runs counts from 0.
 */
#include "run_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sweep_fixture.h"
#include "sweep_folder.h"

namespace {

using Json = nlohmann::json;

// A summary as larvium writes it, for seed 4 and herb-lifespan-min 5.
Json Summary(uint64_t ticks, int finalPopulation) {
  // One group serves for the total and the four kinds alike, so a finalPopulation of 0 describes a
  // world where everything has died.
  Json group = {
      {"final", finalPopulation},      {"least", 0},       {"greatest", 500}, {"mean", 250.5},
      {"first_extinct_tick", nullptr}, {"extinctions", 0}, {"recoveries", 0}};
  return {{"program", "larvium"},
          {"version", "1.13"},
          {"seed", 4},
          {"settings", {{"min-herbivores", 5}, {"herb-lifespan-min", 5}}},
          {"ticks_run", ticks},
          {"final_tick", ticks},
          {"wall_seconds", 0.5},
          {"ticks_per_second", 200.0},
          {"populations",
           {{"total", group},
            {"herbivore", group},
            {"carnivore", group},
            {"omnivore", group},
            {"abnormal", group}}}};
}

// A plan of one combination and the seeds 4, 5 and 6, laid out in a temporary folder. Run 0 is
// therefore seed 4, the seed that Summary writes; summaries for the other runs need theirs
// changed.
class RunState : public testing::Test {
 protected:
  void SetUp() override {
    plan_.out = temp_.path();
    plan_.larvium = "/usr/bin/larvium";
    plan_.ticks = 100;
    plan_.seeds = {4, 5, 6};
    plan_.settings = {{"herb-lifespan-min", {"5"}}};
    std::string error;
    ASSERT_TRUE(ExpandRuns(plan_, &error));
  }
  std::string Folder(int i) const { return RunFolder(plan_, plan_.runs[i]); }

  TempFolder temp_;
  SweepPlan plan_;
};

TEST_F(RunState, OnlyACompleteSummaryOfThePlannedRunCountsAsFinished) {
  Json otherSeed = Summary(100, 300);
  otherSeed["seed"] = 9;
  Json otherSetting = Summary(100, 300);
  otherSetting["settings"]["herb-lifespan-min"] = 8;
  Json noFigures = Summary(100, 300);
  noFigures.erase("populations");
  struct Case {
    const char* what;
    std::string summary;   // empty: none
    std::string exitCode;  // empty: none
    const JoblogEntry* job;
    RunStatus status;
    int code;
  };
  // Each entry starts with the job number, the host, the exit value and the signal. A killed job
  // has exit value 0, so the signal must be looked at too, or it would pass for a success.
  JoblogEntry signalled{1, ":", 0, 15, "", ""}, ended{1, ":", 0, 0, "", ""},
      exited{1, ":", 2, 0, "", ""};
  // A run that stopped at tick 60 of 100 is finished if nothing was left alive and missing if 300
  // bugs were. A non-zero exit code outweighs even a complete summary, while exit code 0 without a
  // summary proves nothing. A signal is reported as 128 plus its number, so 15 gives 143.
  const Case cases[] = {
      {"whole run", Summary(100, 300).dump(), "", nullptr, RunStatus::kFinished, 0},
      {"whole run, exit code 0", Summary(100, 300).dump(), "0\n", &ended, RunStatus::kFinished, 0},
      {"died out early", Summary(60, 0).dump(), "0\n", nullptr, RunStatus::kFinished, 0},
      // SIGTERM: larvium quits as the user would, with a summary of what ran.
      {"stopped part way", Summary(60, 300).dump(), "0\n", &ended, RunStatus::kMissing, 0},
      {"another seed", otherSeed.dump(), "", nullptr, RunStatus::kMissing, 0},
      {"another setting", otherSetting.dump(), "", nullptr, RunStatus::kMissing, 0},
      {"no figures", noFigures.dump(), "", nullptr, RunStatus::kMissing, 0},
      {"damaged summary", "{\"program\": \"larv", "", nullptr, RunStatus::kMissing, 0},
      {"never run", "", "", nullptr, RunStatus::kMissing, 0},
      {"bad setting", "", "2\n", &exited, RunStatus::kFailed, 2},
      {"killed before its exit code", "", "", &signalled, RunStatus::kFailed, 128 + 15},
      {"failed save after the summary", Summary(100, 300).dump(), "1\n", nullptr,
       RunStatus::kFailed, 1},
      {"ended well without a summary", "", "", &ended, RunStatus::kMissing, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, or a summary or exit code of the case before would
    // decide this one.
    std::filesystem::remove_all(Folder(0));
    std::filesystem::create_directories(Folder(0));
    if (!c.summary.empty()) WriteText(Folder(0) + "/summary.json", c.summary);
    if (!c.exitCode.empty()) WriteText(Folder(0) + "/exit-code", c.exitCode);
    RunOutcome o = InspectRun(plan_, plan_.runs[0], c.job);
    EXPECT_EQ(o.status, c.status) << c.what << ": " << o.why;
    EXPECT_EQ(o.exitCode, c.code) << c.what;
    if (o.status != RunStatus::kFinished && c.exitCode.empty()) {
      EXPECT_FALSE(o.why.empty()) << c.what;
    }
  }
}

TEST_F(RunState, FailedRunSaysWhyInLarviumsOwnLastLine) {
  std::filesystem::create_directories(Folder(0));
  WriteText(Folder(0) + "/exit-code", "2\n");
  WriteText(
      Folder(0) + "/larvium.log",
      "Larvium v1.13\n\nlarvium: --set herb-lifespan-min must be 1..15, not \"99\"\x1b[0m\n\n");
  RunOutcome o = InspectRun(plan_, plan_.runs[0], nullptr);
  EXPECT_EQ(o.status, RunStatus::kFailed);
  // The reason is the last line that isn't blank. The escape character is dropped from it, so the
  // colour code can't act on a terminal and its remaining \"[0m\" is plain text.
  EXPECT_EQ(o.why, "larvium: --set herb-lifespan-min must be 1..15, not \"99\"[0m");
}

// A job that never reached larvium (ssh could not connect) says so, with the
// engine's message, not a larvium error it never wrote.
TEST_F(RunState, AJobThatNeverStartedSaysWhyFromTheEnginesResults) {
  // The quoted Stderr field of job 1 holds doubled quotes, a comma and line breaks, so reading
  // this file line by line would cut the message apart.
  WriteText(temp_.path() + "/engine.csv",
            "Seq,Host,Starttime,JobRuntime,Send,Receive,Exitval,Signal,Command,V1,Stdout,Stderr\n"
            "1,node7,17.1,0.1,0,0,255,0,\"cd 'x' || exit 1\",\"cd 'x' || exit 1\",,"
            "\"Warning: \"\"x\"\", y\nssh: connect to host node7 port 22: Connection refused\n\"\n"
            "2,:,17.2,0.1,0,0,0,0,true,true,,\n");
  std::map<long, std::string> messages = ReadEngineMessages(temp_.path() + "/engine.csv");
  ASSERT_EQ(messages.size(), 1u) << "a job that wrote nothing has no message";
  EXPECT_EQ(messages[1],
            "Warning: \"x\", y\nssh: connect to host node7 port 22: Connection refused\n");

  // ssh exits with 255 for its own errors. The run has no larvium.log, and the engine's message
  // for the same job number supplies the reason, of which the last line is shown.
  WriteText(temp_.path() + "/joblog",
            "Seq\tHost\tStarttime\tJobRuntime\tSend\tReceive\tExitval\tSignal\tCommand\n"
            "1\tnode7\t17.1\t  0.1\t0\t0\t255\t0\tcmd one\n");
  std::vector<RunOutcome> outcomes = InspectRuns(plan_);
  EXPECT_EQ(outcomes[0].status, RunStatus::kFailed);
  EXPECT_EQ(outcomes[0].exitCode, 255);
  EXPECT_EQ(outcomes[0].why,
            "ssh to node7 failed, larvium did not start: ssh: connect to host node7 port 22: "
            "Connection refused");
  EXPECT_EQ(UnfinishedLines(plan_, outcomes).find("larvium.log"), std::string::npos)
      << "no log is pointed at that larvium never wrote";
}

// Only regular files are read: a FIFO where a summary should be would never
// end, a folder where the joblog should be cannot be read.
TEST_F(RunState, WhatIsNotARegularFileIsNotRead) {
  std::filesystem::create_directories(Folder(0));
  // Opening a FIFO for reading waits for a writer, so code that tried it would hang this test, not
  // just fail it.
  ASSERT_EQ(mkfifo((Folder(0) + "/summary.json").c_str(), 0644), 0);
  std::filesystem::create_directories(temp_.path() + "/joblog");
  std::vector<RunOutcome> outcomes = InspectRuns(plan_);
  EXPECT_EQ(outcomes[0].status, RunStatus::kMissing);
  std::string error;
  EXPECT_FALSE(SyncJoblog(plan_, outcomes, &error));
  EXPECT_NE(error.find("joblog"), std::string::npos) << error;
}

TEST_F(RunState, JoblogKeepsWholeLinesAndTheLastEntryOfEachJob) {
  // Job 1 appears twice, first killed by signal 15 and then run again with success. The last line
  // has no line break, so it is dropped although its number fields look whole.
  WriteText(temp_.path() + "/joblog",
            "Seq\tHost\tStarttime\tJobRuntime\tSend\tReceive\tExitval\tSignal\tCommand\n"
            "1\t:\t17.1\t  0.5\t0\t0\t0\t15\tcmd one\n"
            "2\tnode7\t17.2\t  0.5\t0\t0\t2\t0\tcmd two\n"
            "1\t:\t18.0\t  0.5\t0\t0\t0\t0\tcmd one\n"
            "garbage line\n"
            "3\t:\t18.1\t  0.5\t0\t0\t0\t0\tcmd th");  // cut short by a power cut
  std::map<long, JoblogEntry> log = ReadJoblog(temp_.path() + "/joblog");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].signal, 0) << "the rerun's entry counts";
  EXPECT_EQ(log[2].exitval, 2);
  EXPECT_EQ(log[2].host, "node7");
}

TEST_F(RunState, SyncedJoblogListsExactlyTheFinishedRuns) {
  // Run 1 finished under parallel; run 2 finished elsewhere (no entry); run
  // 3 ended "well" in parallel's eyes but was stopped part way.
  const std::string kept = "1\tnode7\t17.1\t  0.5\t0\t0\t0\t0\tcmd one";
  // Job 2 has no line here, and job 3 has one with exit value 0 although its summary will show
  // tick 40 of 100 with bugs still alive.
  WriteText(temp_.path() + "/joblog",
            "Seq\tHost\tStarttime\tJobRuntime\tSend\tReceive\tExitval\tSignal\tCommand\n" + kept +
                "\n3\t:\t17.3\t  0.5\t0\t0\t0\t0\tcmd three\n");
  for (int i = 0; i < 3; ++i) std::filesystem::create_directories(Folder(i));
  Json second = Summary(100, 300);
  second["seed"] = 5;
  WriteText(Folder(0) + "/summary.json", Summary(100, 300).dump());
  WriteText(Folder(1) + "/summary.json", second.dump());
  Json third = Summary(40, 300);
  third["seed"] = 6;
  WriteText(Folder(2) + "/summary.json", third.dump());

  std::vector<RunOutcome> outcomes = InspectRuns(plan_);
  ASSERT_EQ(outcomes[0].status, RunStatus::kFinished);
  ASSERT_EQ(outcomes[1].status, RunStatus::kFinished);
  ASSERT_EQ(outcomes[2].status, RunStatus::kMissing);
  std::string error;
  // GNU parallel, when it resumes, skips jobs that its joblog lists. So the sync has to add an
  // entry for job 2, which would otherwise run again, and take out job 3, which would otherwise
  // never be completed.
  ASSERT_TRUE(SyncJoblog(plan_, outcomes, &error)) << error;
  std::string text = ReadText(temp_.path() + "/joblog");
  EXPECT_EQ(text.rfind("Seq\tHost\t", 0), 0u) << "parallel's header stays";
  EXPECT_NE(text.find(kept + "\n"), std::string::npos) << "parallel's own entry is kept as it was";
  std::map<long, JoblogEntry> log = ReadJoblog(temp_.path() + "/joblog");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log.count(2), 1u);
  // The entry added for job 2 carries exit value 0, as a success of parallel's own would.
  EXPECT_EQ(log[2].exitval, 0);
  EXPECT_EQ(log.count(3), 0u) << "the stopped run must run again";
}

}  // namespace
