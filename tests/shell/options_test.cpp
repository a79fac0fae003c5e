// The front end's command line and the program's own BUGTEST rule.
#include "shell/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(OptionsTest, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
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
      // The program's own arguments pass through in order; an unknown --word
      // is warned about and passed on too (the rule then ignores it).
      {{"/bugtest", "--frobnicate", "other", "-"},
       [](const CommandLine& c) {
         EXPECT_EQ(c.programArgs,
                   (std::vector<std::string>{"/bugtest", "--frobnicate", "other", "-"}));
         ASSERT_EQ(c.warnings.size(), 1u);
         EXPECT_NE(c.warnings[0].find("--frobnicate"), std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    c.check(parsed.line);
  }
}

TEST(OptionsTest, BadValuesAreOneLineErrors) {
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
  };
  for (const auto& args : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.ok) << args[0];
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(OptionsTest, BugTestRule) {
  for (const char* yes : {"BUGTEST", "bugtest", "/bugtest", "-BugTest", "\\BUGTEST"}) {
    EXPECT_TRUE(IsBugTestArgument(yes)) << yes;
  }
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
  const Case cases[] = {
      {"--seed x", 2},
      {"--ticks -1", 2},
      {"--headless --ticks 5 --stats", 2},
      {"--headless --ticks 0 --stats /nonexistent/dir/s.csv", 2},
      {"--help", 0},
      {"--version", 0},
  };
  for (const Case& c : cases) {
    const std::string command =
        "cd " + dir + " && " + exe + " " + c.args + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
    std::ifstream err(dir + "/err.txt");
    std::string first, second;
    std::getline(err, first);
    const bool more = static_cast<bool>(std::getline(err, second));
    if (c.code == 2) {
      EXPECT_EQ(first.rfind("larvium: ", 0), 0u) << c.args;
      EXPECT_FALSE(more) << c.args;
    }
  }
  std::system(("rm -rf " + dir).c_str());
}

// The manual page keeps up with the program: every option that --help lists
// is described there (written as roff writes a dash).
TEST(OptionsTest, TheManualPageDescribesEveryOption) {
  std::ifstream in(std::string(LARVIUM_SOURCE_DIR) + "/dist/larvium.6");
  ASSERT_TRUE(in) << "dist/larvium.6 is missing";
  const std::string manual((std::istreambuf_iterator<char>(in)), {});
  const std::string help = HelpText();
  int options = 0;
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < help.size() && (std::islower(static_cast<unsigned char>(help[end])) ||
                                 (help[end] == '-' && end > at + 2))) {
      ++end;
    }
    if (end == at + 2) continue;  // not an option's name
    ++options;
    const std::string name = help.substr(at + 2, end - at - 2);
    EXPECT_NE(manual.find("\\-\\-" + name), std::string::npos)
        << "--" << name << " is not in the manual page";
  }
  EXPECT_GT(options, 10);  // the help text was read
}

}  // namespace
