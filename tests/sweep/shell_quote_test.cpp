/*
 * Checks quoting against a real shell: each word is quoted, passed to printf through popen and
 * compared with what comes back. FitsOnOneLine is checked separately, on text that would break or
 * garble a one-line job.
 */
#include "shell_quote.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// What sh makes of a quoted word: the word itself, or the fault is ours.
std::string ThroughTheShell(const std::string& word) {
  // printf repeats its format for each argument, so a word split in two would come back as
  // two|words| and not as two words|.
  std::string command = "printf '%s|' " + ShellQuote(word);
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(ShellQuote, EveryWordReachesTheCommandWhole) {
  for (const char* word : {"plain",     "herb-lifespan-min=5",
                           "/a/b.c",    "",
                           "two words", "it's",
                           "''",        "$(touch x)",
                           "`id`",      "a;b",
                           "a&&b",      "*",
                           "~",         "\\",
                           "\"q\"",     "-n",
                           "a\tb",      "#x",
                           "!x",        "{a,b}"}) {
    EXPECT_EQ(ThroughTheShell(word), std::string(word) + "|") << word;
  }
  EXPECT_EQ(ShellQuote("herb-lifespan-min=5"), "herb-lifespan-min=5") << "plain words stay bare";
}

TEST(ShellQuote, OnlyTextWithoutControlCharactersFitsOnOneLine) {
  EXPECT_TRUE(FitsOnOneLine("/home/me/my sweep's folder"));
  // The length 3 is needed for the text with a zero byte; without it the string would end after
  // the a.
  for (const std::string& bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3),
                                 std::string("a\x1b[2Jb")}) {
    EXPECT_FALSE(FitsOnOneLine(bad));
  }
}

}  // namespace
