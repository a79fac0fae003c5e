// Whole headless runs with the built data files, each in its own working
// folder: start-up, its question, the fatal paths, continuing, saving and
// the command line's outputs.
#include "shell/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/resources.h"
#include "files/saved_simulation.h"
#include "platform/headless/headless_platform.h"
#include "program/shell_state.h"
#include "seeded_run_fixture.h"
#include "shell/options.h"
#include "shell/run_control.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SessionTest : public SeededRunTest {
 protected:
  SessionTest() : SeededRunTest("larvium-session-") {}

  // The title picture holds for about 31 s of virtual time; the first map
  // prompt after it waits for the next scripted key, so keys meant for the
  // running simulation are scripted after a Y that keeps the map.
  static void KeepMapAt(HeadlessPlatform& p, double ms) { p.PushKey('Y', ms); }
};

TEST_F(SessionTest, ANewWorldRunsItsTicksAndIsSaved) {
  HeadlessPlatform p;
  EXPECT_EQ(RunWith(p, 5, {"--stats", "pop.csv", "--screenshot", "end.png"}), 0);
  EXPECT_EQ(world.TickCount, 5);
  EXPECT_EQ(fs::file_size("Larvium.SIM"), kSavedFileBytes);
  EXPECT_EQ(p.console.find("A saved simulation exists"), std::string::npos);
  EXPECT_NE(p.console.find("Loading..."), std::string::npos);
  EXPECT_NE(p.console.find("enough available DOS RAM to run the simulation.\n--==> <==--\n"),
            std::string::npos);
  EXPECT_EQ(Count(p.console, "Larvium v1.13"), 2u);  // start-up and shutdown
  EXPECT_FALSE(p.displayOpen);

  const std::string csv = ReadFile("pop.csv");
  // The world as it was made, then each tick.
  EXPECT_EQ(csv.rfind("tick,population,herbivores,carnivores,omnivores,abnormal\n0,", 0), 0u);
  EXPECT_EQ(Count(csv, "\n"), 7u);
  EXPECT_NE(csv.find("\n5,"), std::string::npos);
  EXPECT_EQ(ReadFile("end.png").rfind("\x89PNG", 0), 0u);
}

TEST_F(SessionTest, TheStartUpQuestionAndItsEcho) {
  struct Case {
    std::vector<int> keys;
    const char* echo;
    bool continues;
  };
  const Case cases[] = {
      {{'x', '?', 'n'}, "N\n", false},  // other keys are not echoed
      {{'y'}, "Y\n", true},
      {{'N'}, "N\n", false},
      {{kKeyEnter}, "\n", true},
  };
  WriteFile("Larvium.SIM", "anything");
  for (const Case& c : cases) {
    HeadlessPlatform p;
    InstallPlatform(&p);
    ResetRunControl();
    p.consoleKeys.assign(c.keys.begin(), c.keys.end());
    AskToContinue();
    EXPECT_EQ(p.console,
              "A saved simulation exists, do you wisth to continue it?\n"
              "\"N\" will overwrite, \"Enter\" will use it) [Y/N/Enter] " +
                  std::string(c.echo));
    EXPECT_EQ(Shell.ContinueSaved, c.continues);
    EXPECT_TRUE(p.consoleKeys.empty());
  }

  // --new and --continue answer without asking.
  for (StartAnswer answer : {StartAnswer::kNew, StartAnswer::kContinue}) {
    HeadlessPlatform p;
    InstallPlatform(&p);
    ResetRunControl();
    ::Run.answer = answer;
    AskToContinue();
    EXPECT_EQ(p.console, "");
    EXPECT_EQ(Shell.ContinueSaved, answer == StartAnswer::kContinue);
  }
}

TEST_F(SessionTest, AContinuedWorldGoesOnAndAnUnreadableOneIsKeptAside) {
  {
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 6), 0);
  }
  {
    HeadlessPlatform p;
    p.consoleKeys = {'y'};
    ASSERT_EQ(RunWith(p, 4), 0);
    EXPECT_NE(p.console.find("[Y/N/Enter] Y\n"), std::string::npos);
    EXPECT_EQ(world.TickCount, 10);
  }
  {
    WriteFile("Larvium.SIM", std::string(500, 'x'));
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 2, {"--continue"}), 0);
    EXPECT_EQ(world.TickCount, 2);  // a new world
    const std::string told =
        "\"Larvium.SIM\" cannot be read as a saved simulation. It was moved to "
        "\"Larvium.SIM.damaged\". A new world is made.\n";
    EXPECT_NE(p.console.find(told), std::string::npos);
    EXPECT_EQ(p.console.find(told), p.console.rfind(told));  // said once
    EXPECT_EQ(fs::file_size("Larvium.SIM"), kSavedFileBytes);
    EXPECT_EQ(ReadFile("Larvium.SIM.damaged"), std::string(500, 'x')) << "kept, not overwritten";
  }
}

TEST_F(SessionTest, AMissingOrForeignResourceFileIsFatal) {
  SetExecutableDirectory(dir_.string());  // nothing beside the "program" either
  for (bool foreign : {false, true}) {
    if (foreign) WriteFile("Larvium.IDF", std::string(400, '\x5a'));
    HeadlessPlatform p;
    EXPECT_EQ(RunWith(p, 5), 1);
    EXPECT_NE(p.errors.find("Larvium v1.13"), std::string::npos);
    EXPECT_NE(p.errors.find("\n\nError opening file \"Larvium.IDF\"!\n\n"), std::string::npos);
    // The banner on standard error starts a line of its own: the console's
    // "Loading..." line was ended first.
    EXPECT_EQ(p.errors.rfind("Larvium v1.13", 0), 0u) << p.errors;
    const std::string ending = "\nLoading...\n";
    EXPECT_EQ(p.console.compare(p.console.size() - ending.size(), ending.size(), ending), 0)
        << p.console;
    EXPECT_FALSE(fs::exists("Larvium.SIM"));
  }
}

TEST_F(SessionTest, TheSameSeedAndInputGiveTheSameFile) {
  std::string files[2];
  for (std::string& file : files) {
    fs::remove("Larvium.SIM");
    HeadlessPlatform p;
    KeepMapAt(p, 35000);
    // Then views, tracking and timing keys.
    for (int i = 0; i < 6; ++i) p.PushKey("W]T[GR"[i], 40000 + 700.0 * i);
    p.PushExtended(kScanRight, 45000);
    p.PushMouse(90, 90, 1, 46000);
    p.PushMouse(90, 90, 0, 46100);
    ASSERT_EQ(RunWith(p, 120), 0);
    file = ReadFile("Larvium.SIM");
  }
  ASSERT_EQ(files[0].size(), kSavedFileBytes);
  ASSERT_EQ(files[1].size(), files[0].size());
  // The blocks follow the 330-byte directory: grids of 45000, tables of 64016.
  const size_t starts[] = {330,    45330,  90330,  135330,
                           199346, 263362, 269506, 269762, kSavedFileBytes};
  const char* const names[] = {"ALT.MAP", "FOOD.MAP", "BUG.MAP", "BUG.DAT",
                               "DAT.DAT", "SIM.CFG",  "VER.DAT", "LV-RUN.DAT"};
  for (size_t i = 0; i < files[0].size(); ++i) {
    if (files[0][i] == files[1][i]) continue;
    std::string where = "the directory";
    for (int b = 0; b < 8; ++b) {
      if (i >= starts[b] && i < starts[b + 1]) {
        where = std::string(names[b]) + " offset " + std::to_string(i - starts[b]);
      }
    }
    FAIL() << "the saves differ first at byte " << i << ", " << where;
  }
}

TEST_F(SessionTest, EscThenYSavesAndAFailedSaveSaysSo) {
  {
    HeadlessPlatform p;
    KeepMapAt(p, 35000);
    p.PushKey(kKeyEsc, 40000);
    p.PushKey('Y', 40500);
    EXPECT_EQ(RunWith(p, 100000), 0);
    EXPECT_LT(::Run.ticksRun, 100000u);
    EXPECT_TRUE(fs::exists("Larvium.SIM"));
  }
  {
    fs::remove("Larvium.SIM");
    fs::create_directory("Larvium.SIM");  // nothing can be renamed over it
    HeadlessPlatform p;
    EXPECT_EQ(RunWith(p, 3, {"--new"}), 1);
    EXPECT_NE(p.errors.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory("Larvium.SIM"));
  }
}

TEST_F(SessionTest, AScreenshotPathThatCannotBeWrittenFailsBeforeTheRun) {
  fs::create_directory("folder");
  const struct {
    const char* path;
    const char* cause;
  } cases[] = {
      {"no/such/folder/end.png", "No such file or directory"},
      {"folder", "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HeadlessPlatform p;
    EXPECT_EQ(RunWith(p, 2, {"--screenshot", c.path}), 2);
    EXPECT_EQ(p.errors, std::string("larvium: cannot create ") + c.path + ": " + c.cause + "\n");
    EXPECT_EQ(p.console, "");  // nothing ran
    EXPECT_FALSE(fs::exists("Larvium.SIM"));
  }
  // The test before the run leaves no file behind when the run ends early,
  // and does not empty one that is there.
  SetExecutableDirectory(dir_.string());  // no data files: a fatal error
  WriteFile("kept.png", "old");
  for (const char* path : {"new.png", "kept.png"}) {
    HeadlessPlatform p;
    EXPECT_EQ(RunWith(p, 2, {"--screenshot", path}), 1);
  }
  EXPECT_FALSE(fs::exists("new.png"));
  EXPECT_EQ(ReadFile("kept.png"), "old");
}

TEST_F(SessionTest, AQuitRequestBeforeAWorldExistsSavesNothing) {
  HeadlessPlatform p;
  p.RequestQuit();
  EXPECT_EQ(RunWith(p, 5), 0);
  EXPECT_FALSE(fs::exists("Larvium.SIM"));
  EXPECT_FALSE(p.displayOpen);
}

TEST_F(SessionTest, BugTestArgumentShowsThePagesBeforeTheMap) {
  HeadlessPlatform p;
  for (int i = 0; i < 8; ++i) p.PushKey('a', 40000 + 100.0 * i);
  EXPECT_EQ(RunWith(p, 1, {"-BugTest"}), 0);
  EXPECT_TRUE(Shell.BugTestMode);
  EXPECT_TRUE(p.ScriptEmpty());
  EXPECT_GE(p.NowMs(), 40700);
}

}  // namespace
