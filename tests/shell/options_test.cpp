// The front end's command line and the program's own BUGTEST rule.
#include "shell/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace {

// Rows hold only the words after the program name. Each row carries its own check because the
// fields worth looking at differ from row to row.
TEST(OptionsTest, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    // A plain function pointer is enough because none of the row lambdas captures anything; a
    // check that captured a local variable would not convert to it.
    void (*check)(const CommandLine&);
  };
  const Case cases[] = {
      {{},
       [](const CommandLine& c) {
         EXPECT_FALSE(c.headless);
         EXPECT_FALSE(c.seed);
         EXPECT_FALSE(c.ticks);
         EXPECT_EQ(c.answer, StartAnswer::kAsk);
       }},
      {{"--headless", "--ticks", "0"},
       [](const CommandLine& c) {
         EXPECT_TRUE(c.headless);
         // Zero counts as a given bound: --headless parses with it, while --headless with no
         // --ticks is one of the refused rows in BadValuesAreOneLineErrors.
         EXPECT_EQ(c.ticks, 0u);
       }},
      {{"--seed", "18446744073709551615"},
       [](const CommandLine& c) { EXPECT_EQ(c.seed, 18446744073709551615u); }},
      {{"--seed=0", "--ticks=300"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.seed, 0u);
         EXPECT_EQ(c.ticks, 300u);
       }},
      {{"--new"}, [](const CommandLine& c) { EXPECT_EQ(c.answer, StartAnswer::kNew); }},
      {{"--continue", "--continue"},
       [](const CommandLine& c) { EXPECT_EQ(c.answer, StartAnswer::kContinue); }},
      {{"--stats", "a.csv", "--screenshot", "b.png"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.statsPath, "a.csv");
         EXPECT_EQ(c.screenshotPath, "b.png");
       }},
      {{"--scale", "3", "--fullscreen", "--square", "--nosound"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.scale, 3);
         EXPECT_TRUE(c.fullscreen && c.square && c.noSound);
       }},
      {{"--help", "--headless"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
      {{"--version"}, [](const CommandLine& c) { EXPECT_TRUE(c.version); }},
      {{"--autosave", "10"}, [](const CommandLine& c) { EXPECT_EQ(c.autosaveMs, 600000u); }},
      {{"--autosave=0.5"}, [](const CommandLine& c) { EXPECT_EQ(c.autosaveMs, 30000u); }},
      {{"--autosave", "0.001"}, [](const CommandLine& c) { EXPECT_EQ(c.autosaveMs, 60u); }},
      {{"--new"}, [](const CommandLine& c) { EXPECT_FALSE(c.autosaveMs) << "off by default"; }},
      {{"--set", "herb-incubation=60", "--set=min-carnivores=0", "--stats-every", "300", "--genes",
        "g.csv", "--summary=s.json", "--plot", "p.png", "--quiet"},
       [](const CommandLine& c) {
         // The size is asserted, not just expected, because the lines below index both entries.
         // Settings stay in command-line order, whichever of the two spellings gave them.
         ASSERT_EQ(c.settings.size(), 2u);
         EXPECT_EQ(c.settings[0].setting->name, "herb-incubation");
         EXPECT_EQ(c.settings[0].value, 60);
         EXPECT_EQ(c.settings[1].setting->name, "min-carnivores");
         EXPECT_EQ(c.statsEvery, 300u);
         EXPECT_EQ(c.genesPath, "g.csv");
         EXPECT_EQ(c.summaryPath, "s.json");
         EXPECT_EQ(c.plotPath, "p.png");
         EXPECT_TRUE(c.quiet);
       }},
      // Every option with a value takes it as --name=value too.
      {{"--ticks=7", "--stats=a.csv", "--screenshot=b.png", "--scale=2", "--stats-every=5",
        "--genes=g.csv", "--plot=p.png", "--seed=9", "--seed=10"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.ticks, 7u);
         EXPECT_EQ(c.statsPath, "a.csv");
         EXPECT_EQ(c.screenshotPath, "b.png");
         EXPECT_EQ(c.scale, 2);
         EXPECT_EQ(c.statsEvery, 5u);
         EXPECT_EQ(c.genesPath, "g.csv");
         EXPECT_EQ(c.plotPath, "p.png");
         EXPECT_EQ(c.seed, 10u) << "the last of a repeated option counts";
       }},
      // A value may look like an option; "--" ends the options.
      {{"--stats", "--new", "--", "--seed", "3", "BUGTEST"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.statsPath, "--new");
         EXPECT_EQ(c.answer, StartAnswer::kAsk);
         EXPECT_FALSE(c.seed);
         // The marker itself stays in the list, ahead of the words it shields. Those words are no
         // longer read as options, so --seed 3 after it leaves the seed unset.
         EXPECT_EQ(c.programArgs, (std::vector<std::string>{"--", "--seed", "3", "BUGTEST"}));
       }},
      // The program's own arguments pass through in order; an unknown --word
      // is warned about and passed on too (the rule then ignores it).
      {{"/bugtest", "--frobnicate", "other", "-"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.programArgs,
                   (std::vector<std::string>{"/bugtest", "--frobnicate", "other", "-"}));
         // Four words pass through but only one draws a warning: the other three do not begin with
         // two dashes. The assertion guards the index on the next line.
         ASSERT_EQ(c.warnings.size(), 1u);
         EXPECT_NE(c.warnings[0].find("--frobnicate"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    // The parsed line is looked at only after a successful parse. A failed row ends the whole test
    // here, so the rows after it are not tried.
    ASSERT_TRUE(parsed.ok) << parsed.error;
    c.check(parsed.line);
  }
}

TEST(OptionsTest, BadValuesAreOneLineErrors) {
  // Some rows sit just past a numeric limit: the seed is 2^64, and the tick count is 2^63, one
  // more than a signed 64-bit number holds. Others are malformed decimals for --autosave, which
  // needs digits on both sides of a point and takes no comma.
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "x"},
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", ""},
      {"--seed"},
      {"--ticks", "-1"},
      {"--ticks", "1e3"},
      {"--ticks", "9223372036854775808"},
      {"--stats"},
      {"--screenshot="},
      {"--scale", "0"},
      {"--scale", "17"},
      {"--new", "--continue"},
      {"--headless=yes", "--ticks", "1"},
      {"--headless"},  // nobody could end it
      {"--autosave", "0"},
      {"--autosave", "0.000"},
      {"--autosave", "-5"},
      {"--autosave", "1.2345"},
      {"--autosave", "1."},
      {"--autosave", ".5"},
      {"--autosave", "1,5"},
      {"--autosave", "1000001"},
      {"--autosave"},
      {"--stats-every", "0"},
      {"--stats-every", "x"},
      {"--set", "herb-incubation"},
      {"--set"},
      {"--plot="},
  };
  for (const auto& args : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    // Every row has at least one word, so args[0] exists; keep that true when adding rows, since
    // an empty one would be read out of bounds.
    EXPECT_FALSE(parsed.ok) << args[0];
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(OptionsTest, ErrorsNameTheOptionAndWhatItNeeds) {
  struct Case {
    std::vector<std::string> args;
    // The expected start of the message, not all of it. A missing value and an empty one are told
    // apart: a trailing --stats needs a value, while --stats= needs a file name.
    const char* error;
  } cases[] = {
      {{"--seed"}, "--seed needs a value"},
      {{"--ticks", "5", "--stats"}, "--stats needs a value"},
      {{"--stats=", "--headless", "--ticks", "1"}, "--stats needs a file name"},
      {{"--headless=yes", "--ticks", "1"}, "--headless takes no value"},
      {{"--quiet=1"}, "--quiet takes no value"},
      {{"--ticks=-1"}, "--ticks needs a whole number of ticks, 0 or more, not \"-1\""},
      {{"--seed="}, "--seed needs a whole number from 0 to 18446744073709551615, not \"\""},
      {{"--continue", "--new"}, "--new and --continue cannot both be given"},
      {{"--set=herb-incubation=65"}, "--set herb-incubation must be 10..500 in steps of 10"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_FALSE(parsed.ok) << c.args[0];
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // message may go on after the quoted text but must open with it.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.args[0] << ": " << parsed.error;
  }
}

TEST(OptionsTest, BugTestRule) {
  // Letter case does not matter, and one leading slash, dash or backslash is allowed.
  for (const char* yes : {"BUGTEST", "bugtest", "/bugtest", "-BugTest", "\\BUGTEST"}) {
    EXPECT_TRUE(IsBugTestArgument(yes)) << yes;
  }
  // Two leading marks, trailing characters, an inner space, and a mark with no word after it all
  // fail to match, as does an empty argument.
  for (const char* no : {"--BUGTEST", "BUGTEST2", "//bugtest", "", "-", "BUG TEST"}) {
    EXPECT_FALSE(IsBugTestArgument(no)) << no;
  }
}

}  // namespace

namespace {

// The program itself: a bad value is one line on standard error and exit
// code 2; --help and --version print and exit 0.
TEST(OptionsTest, TheProgramExitsTwoOnABadValue) {
  const std::string exe = std::string(LARVIUM_BUILD_DIR) + "/larvium";
  if (::access(exe.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built";
  const std::string dir = MakeTempDir("larvium-options-").string();
  ASSERT_FALSE(dir.empty());
  struct Case {
    const char* args;
    int code;
  };
  // The last row with code 2 has well-formed options but names a statistics file in a folder that
  // does not exist; that must end with the same code as a bad value.
  const Case cases[] = {
      {"--seed x", 2},
      {"--ticks -1", 2},
      {"--headless --ticks 5 --stats", 2},
      {"--headless --ticks 0 --stats /nonexistent/dir/s.csv", 2},
      {"--help", 0},
      {"--version", 0},
  };
  for (const Case& c : cases) {
    // The arguments go through the shell unquoted, which splits them into words. Running inside
    // the temporary folder keeps the output files there, and the empty standard input means no run
    // can sit waiting for a key.
    const std::string command =
        "cd " + dir + " && " + exe + " " + c.args + " >out.txt 2>err.txt </dev/null";
    // system returns a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
    // means anything.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
    std::ifstream err(dir + "/err.txt");
    std::string first, second;
    std::getline(err, first);
    // The second read succeeds only if there is another line, so this tells whether the error ran
    // past one line.
    const bool more = static_cast<bool>(std::getline(err, second));
    if (c.code == 2) {
      EXPECT_EQ(first.rfind("larvium: ", 0), 0u) << c.args;
      EXPECT_FALSE(more) << c.args;
    }
  }
  std::filesystem::remove_all(dir);
}

// The manual page keeps up with the program: every option that --help lists
// is described there (written as roff writes a dash).
TEST(OptionsTest, TheManualPageDescribesEveryOption) {
  const std::string manual = ReadFileText(std::string(LARVIUM_SOURCE_DIR) + "/dist/larvium.6");
  ASSERT_FALSE(manual.empty()) << "dist/larvium.6 is missing";
  const std::string help = HelpText();
  int options = 0;
  // Walks through every double dash in the help text. The search resumes two characters on, so it
  // always moves forward, even when a match turns out not to be a name.
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    size_t end = at + 2;
    // A name is lower-case letters with dashes allowed after the first character. From
    // "--stats-every N" it takes "--stats-every" and stops at the space. The cast keeps a negative
    // char out of islower, where it would be undefined.
    while (end < help.size() && (std::islower(static_cast<unsigned char>(help[end])) ||
                                 (help[end] == '-' && end > at + 2))) {
      ++end;
    }
    if (end == at + 2) continue;  // not an option's name
    ++options;
    // roff writes every dash of an option's name as \-.
    std::string roff = "\\-\\-";
    // For stats-every this builds \-\-stats\-every, the form searched for in the manual's source.
    for (char c : help.substr(at + 2, end - at - 2))
      roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(roff), std::string::npos)
        << help.substr(at, end - at) << " is not in the manual page";
  }
  EXPECT_GT(options, 10);  // the help text was read
}

// A --set that names no setting, or a value the menu would not allow, is one
// line that says what is allowed, and exit code 2; --help lists the names.
TEST(OptionsTest, BadSettingsExitTwoNamingWhatIsAllowed) {
  const std::string exe = std::string(LARVIUM_BUILD_DIR) + "/larvium";
  if (::access(exe.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built";
  const std::string dir = MakeTempDir("larvium-options-").string();
  ASSERT_FALSE(dir.empty());
  struct Case {
    const char* args;
    // Text that must appear somewhere in the first error line. The lifespan rows show a limit that
    // depends on another setting: a maximum must be at least its minimum + 4, so a minimum of 3
    // gives the 7 in the last row.
    const char* says;
  } cases[] = {
      {"--set carn-speed=3", "the names are min-herbivores, min-carnivores"},
      {"--set herb-incubation=65", "must be 10..500 in steps of 10"},
      {"--set min-herbivores=21", "must be 0..20"},
      {"--set abno-lifespan-max=91", "must be 5..90, from its minimum + 4"},
      // Checked against a new world's minimum (3) before the world is made.
      {"--set herb-lifespan-max=80", "must be from 7 to 78 with a minimum lifespan of 3"},
  };
  for (const Case& c : cases) {
    // Apart from the setting, this is a complete run that would make a world and stop after 5
    // ticks, so the bad setting is the only reason to refuse it.
    const std::string command = "cd " + dir + " && " + exe + " --headless --new --ticks 5 " +
                                c.args + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
    std::ifstream err(dir + "/err.txt");
    std::string first, second;
    std::getline(err, first);
    EXPECT_NE(first.find(c.says), std::string::npos) << c.args << ": " << first;
    EXPECT_FALSE(std::getline(err, second)) << c.args;
    // The file opens only if it exists. A finished run saves its world under this name, so its
    // absence shows that the refusal came before anything was saved.
    EXPECT_FALSE(std::ifstream(dir + "/Larvium.SIM")) << c.args;
  }
  ASSERT_EQ(std::system(("cd " + dir + " && " + exe + " --help >help.txt").c_str()), 0);
  const std::string text = ReadFileText(dir + "/help.txt");
  // A sample of the names across the kinds of setting, not the full list; a new setting is not
  // covered until it is added here.
  for (const char* name : {"min-herbivores", "min-carnivores", "herb-lifespan-min",
                           "carn-lifespan-max", "omni-incubation", "abno-lifespan-max"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
