// Whole runs of the program on the headless platform, in a folder of their
// own, with the data files of the build and a fixed seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/resources.h"
#include "platform/headless/headless_platform.h"
#include "shell/options.h"
#include "shell/session.h"
#include "support/working_folder.h"

class SeededRunTest : public WorkingFolderTest {
 protected:
  explicit SeededRunTest(const char* prefix) : WorkingFolderTest(prefix) {}
  void SetUp() override {
    WorkingFolderTest::SetUp();
    SetExecutableDirectory(LARVIUM_BUILD_DIR);
  }

  // A run of seed 7 for `ticks` ticks with the given extra arguments.
  static int RunWith(HeadlessPlatform& p, uint64_t ticks, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--seed", "7", "--ticks", std::to_string(ticks)};
    args.insert(args.end(), extra.begin(), extra.end());
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return RunLarvium(parsed.line, p);
  }

  // The world of the last run.
  World& world = ShellWorld();
};
