/*
 * Checks the batch script for a Slurm job array and the texts that go into it: index ranges, time
 * limits and partition names. The last test also runs the script under bash, with the task number
 * set by hand, to see that task k runs line k of jobs.txt.
 */
#include "slurm_script.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "shell_quote.h"
#include "sweep_fixture.h"

namespace {

TEST(SlurmScript, ArrayIndicesAreWrittenAsRanges) {
  struct Case {
    std::vector<size_t> indices;
    const char* text;
  } cases[] = {{{1}, "1"},
               {{1, 2, 3, 4, 5, 6}, "1-6"},
               {{2, 3, 4, 7}, "2-4,7"},
               {{1, 3, 5}, "1,3,5"},
               {{1, 2, 9, 10, 11, 20}, "1-2,9-11,20"}};
  // Neighbouring indices join into a range, even when there are just two: 1, 2, 9, 10, 11, 20
  // becomes 1-2,9-11,20.
  for (const Case& c : cases) EXPECT_EQ(IndexRanges(c.indices), c.text);
}

TEST(SlurmScript, TimeLimitsAndPartitionNamesTakeOnlyWhatSlurmReads) {
  for (const char* good : {"10", "1:30", "2:00:00", "1-12", "1-12:30", "1-12:30:00", "UNLIMITED"}) {
    EXPECT_TRUE(IsTimeLimit(good)) << good;
  }
  // The last text holds a line break, which would put a second #SBATCH line into the script.
  for (const char* bad : {"", "1::2", "-5", "1-2-3", "10m", "1:2:3:4", "1:", "1-", "$(x)", "1 2",
                          "5\n#SBATCH --uid=0"}) {
    EXPECT_FALSE(IsTimeLimit(bad)) << bad;
  }
  for (const char* good : {"batch", "long_q", "gpu-2,cpu.x"}) EXPECT_TRUE(IsPartitionName(good));
  for (const char* bad : {"", "a b", "q;x", "q\n#SBATCH --x", "q\"", "$Q"}) {
    EXPECT_FALSE(IsPartitionName(bad)) << bad;
  }
}

// The script's body run by bash as a task would be: task k runs line k.
TEST(SlurmScript, TaskRunsItsOwnLineOfJobsTxt) {
  TempFolder temp;
  SweepPlan plan;
  plan.out = temp.path() + "/a 'quoted' sweep";
  plan.ticks = 10;
  plan.seeds = {1, 2, 3};
  WriteText(plan.out + "/jobs.txt",
            "echo first\necho second > " + ShellQuote(plan.out + "/task.out") + "\necho third\n");
  SlurmOptions options;
  options.partition = "batch";
  options.time = "1:00:00";
  options.maxRunning = 2;
  std::string script = SlurmScript(plan, {2, 3}, options);
  // The part after the percent sign is maxRunning, Slurm's limit on tasks running at the same
  // time.
  EXPECT_NE(script.find("#SBATCH --array=2-3%2\n"), std::string::npos) << script;
  EXPECT_NE(script.find("#SBATCH --partition=batch\n"), std::string::npos);
  EXPECT_NE(script.find("#SBATCH --time=1:00:00\n"), std::string::npos);
  // Slurm replaces %A with the array's job number and %a with the task's index, so each task gets
  // its own output file.
  EXPECT_NE(script.find("#SBATCH --output=\"" + plan.out + "/slurm/%A_%a.out\"\n"),
            std::string::npos);
  WriteText(temp.path() + "/sweep.sbatch", script);
  // To bash the #SBATCH lines are plain comments, so the script runs without Slurm.
  int status =
      std::system(("cd '" + temp.path() + "' && SLURM_ARRAY_TASK_ID=2 bash sweep.sbatch").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadText(plan.out + "/task.out"), "second\n");
  status = std::system(("cd '" + temp.path() +
                        "' && SLURM_ARRAY_TASK_ID=7 bash sweep.sbatch "
                        "2>/dev/null")
                           .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2) << "a task past the end of jobs.txt fails";
}

}  // namespace
