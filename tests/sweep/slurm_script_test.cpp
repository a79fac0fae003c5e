/*
 * Covers the text handed to Slurm for a sweep: array index ranges, task counts, the values
 * accepted for #SBATCH lines, and one whole generated script. The script is first searched for its
 * directives, then run by plain bash with SLURM_ARRAY_TASK_ID set by hand, so no Slurm is needed.
 * Its jobs append to a file in the plan's folder, which shows what ran and in which order.
 */
#include "slurm_script.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "shell_quote.h"
#include "sweep_fixture.h"

namespace {

// Two neighbours already make a range: 1, 2 is written "1-2", not "1,2".
TEST(SlurmScript, ArrayIndicesAreWrittenAsRanges) {
  struct Case {
    std::vector<size_t> indices;
    const char* text;
  } cases[] = {{{1}, "1"},
               {{1, 2, 3, 4, 5, 6}, "1-6"},
               {{2, 3, 4, 7}, "2-4,7"},
               {{1, 3, 5}, "1,3,5"},
               {{1, 2, 9, 10, 11, 20}, "1-2,9-11,20"}};
  for (const Case& c : cases) EXPECT_EQ(IndexRanges(c.indices), c.text);
}

// A line break inside a value would end its #SBATCH line and start another directive, so both
// checks must refuse one.
TEST(SlurmScript, TimeLimitsAndPartitionNamesTakeOnlyWhatSlurmReads) {
  for (const char* good : {"10", "1:30", "2:00:00", "1-12", "1-12:30", "1-12:30:00", "UNLIMITED"}) {
    EXPECT_TRUE(IsTimeLimit(good)) << good;
  }
  for (const char* bad : {"", "1::2", "-5", "1-2-3", "10m", "1:2:3:4", "1:", "1-", "$(x)", "1 2",
                          "5\n#SBATCH --uid=0"}) {
    EXPECT_FALSE(IsTimeLimit(bad)) << bad;
  }
  for (const char* good : {"batch", "long_q", "gpu-2,cpu.x"}) EXPECT_TRUE(IsPartitionName(good));
  for (const char* bad : {"", "a b", "q;x", "q\n#SBATCH --x", "q\"", "$Q"}) {
    EXPECT_FALSE(IsPartitionName(bad)) << bad;
  }
}

// The script's body run by bash as a task would be: the unfinished runs in
// groups, task t running the t-th group in order, each its line of jobs.txt.
TEST(SlurmScript, EachTaskRunsItsGroupOfTheListedRuns) {
  TempFolder temp;
  SweepPlan plan;
  // Blanks, single quotes and a percent sign in the folder name put the quoting in the script to
  // work.
  plan.out = temp.path() + "/a 'quoted' 100% sweep";
  plan.ticks = 10;
  plan.seeds = {1, 2, 3, 4, 5, 6, 7};
  const std::string ran = ShellQuote(plan.out + "/ran");
  std::string jobs;
  for (int line = 1; line <= 7; ++line) {
    // Job 6 writes its number before it exits with 3, so a failed job can be told from one that
    // never ran.
    jobs += "echo " + std::to_string(line) + " >>" + ran + (line == 6 ? "; exit 3" : "") + "\n";
  }
  WriteText(plan.out + "/jobs.txt", jobs);
  SlurmOptions options;
  options.partition = "batch";
  options.time = "1:00:00";
  options.account = "proj-7";
  options.qos = "long";
  options.mem = "2G";
  options.sbatchOptions = {"--constraint=avx2", "--mail-type=END"};
  options.maxRunning = 2;
  options.runsPerTask = 2;
  const std::string script = SlurmScript(plan, {2, 3, 5, 6, 7}, options);
  for (const std::string& line : std::vector<std::string>{
           "#SBATCH --array=1-3%2\n", "#SBATCH --partition=batch\n", "#SBATCH --time=1:00:00\n",
           "#SBATCH --account=proj-7\n", "#SBATCH --qos=long\n", "#SBATCH --mem=2G\n",
           "#SBATCH --constraint=avx2\n", "#SBATCH --mail-type=END\n",
           // Slurm expands % in an output name, not in the folder it runs in.
           "#SBATCH --chdir=\"" + plan.out + "\"\n", "#SBATCH --output=slurm/%A_%a.out\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line << script;
  }
  WriteText(temp.path() + "/sweep.sbatch", script);
  // Task 2 passes on the 3 of job 6. Tasks 0 and 4 have no group, so they exit with 2 and run
  // nothing.
  struct Case {
    int task;
    int code;
    const char* ran;
  } cases[] = {{1, 0, "2\n3\n"}, {2, 3, "5\n6\n"}, {3, 0, "7\n"}, {4, 2, ""}, {0, 2, ""}};
  for (const Case& c : cases) {
    // The jobs append, so lines of the task before would otherwise be counted for this one.
    std::filesystem::remove(plan.out + "/ran");
    const int status =
        std::system(("cd '" + temp.path() + "' && SLURM_ARRAY_TASK_ID=" + std::to_string(c.task) +
                     " bash sweep.sbatch 2>/dev/null")
                        .c_str());
    // system() returns a wait status, and WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code) << "task " << c.task;
    EXPECT_EQ(std::filesystem::exists(plan.out + "/ran") ? ReadText(plan.out + "/ran") : "", c.ran)
        << "task " << c.task;
  }
}

// Task counts round up: 6 runs at 4 to a task need 2 tasks.
TEST(SlurmScript, TasksAndFurtherOptions) {
  EXPECT_EQ(TaskCount(6, 1), 6u);
  EXPECT_EQ(TaskCount(6, 4), 2u);
  EXPECT_EQ(TaskCount(1000000, 1000), 1000u);
  for (const char* good : {"2048", "500M", "2G", "1T"}) EXPECT_TRUE(IsMemorySize(good)) << good;
  for (const char* bad : {"", "G", "2g", "2GB", "-1", "2 G"})
    EXPECT_FALSE(IsMemorySize(bad)) << bad;
  // An empty answer accepts the option; otherwise it holds the complaint. Array, output and folder
  // options are refused, as the script sets these itself, and a short form with its value
  // attached, such as -ox, is caught too.
  for (const char* good : {"--constraint=avx2", "--exclusive", "-C avx2", "--mail-type=END"}) {
    EXPECT_EQ(CheckSbatchOption(good), "") << good;
  }
  for (const char* bad : {"", "constraint=avx2", "--array=1-9", "-a 1-9", "--output=x", "-ox",
                          "--chdir=/", "--wrap=true", "--x\n#SBATCH --uid=0"}) {
    EXPECT_NE(CheckSbatchOption(bad), "") << bad;
  }
}

}  // namespace
