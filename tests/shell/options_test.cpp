// The front end's command line and the program's own BUGTEST rule.
#include "shell/options.h"

#include <gtest/gtest.h>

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
