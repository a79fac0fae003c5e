// The progress line: its text, how often it is redrawn, and that it is
// cleared only when it was drawn.
#include "experiment/progress_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, Text) {
  EXPECT_EQ(ProgressText(12000, 200000, 20512.4, 3998),
            "tick 12000/200000 (6%)  20512 ticks/s  population 3998  0:09 left");
  EXPECT_EQ(ProgressText(0, 1000000, 0, 500), "tick 0/1000000 (0%)  population 500");
  EXPECT_EQ(ProgressText(1, 1000000000, 1000, 4000),
            "tick 1/1000000000 (0%)  1000 ticks/s  population 4000  277:46:40 left");
}

TEST(ProgressLine, RedrawnAFewTimesASecondAndClearedOnce) {
  ProgressLine off;
  EXPECT_EQ(ProgressUpdate(off, 5, 100, 1000, 7), "");
  EXPECT_EQ(ProgressClear(off), "");

  ProgressLine line;
  line.on = true;
  EXPECT_EQ(ProgressUpdate(line, 0.0, 0, 1000, 7), "");    // starts the clock
  EXPECT_EQ(ProgressUpdate(line, 0.1, 100, 1000, 7), "");  // too soon
  EXPECT_EQ(ProgressClear(line), "");                      // nothing drawn yet
  const std::string drawn = ProgressUpdate(line, 0.25, 250, 1000, 7);
  EXPECT_EQ(drawn, "\rtick 250/1000 (25%)  1000 ticks/s  population 7  0:01 left\033[K");
  EXPECT_EQ(ProgressUpdate(line, 0.3, 300, 1000, 7), "");
  EXPECT_NE(ProgressUpdate(line, 0.6, 600, 1000, 7), "");
  EXPECT_EQ(ProgressClear(line), "\r\033[K");
  EXPECT_EQ(ProgressClear(line), "");
}

}  // namespace
