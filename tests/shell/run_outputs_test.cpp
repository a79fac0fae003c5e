// The run's outputs against what stands at their paths: --summary and --plot
// at a FIFO, a device, a link, a 0600 file and a write-protected one; two
// outputs naming one file, or an output aimed at the save or a data file,
// refused before anything is opened; a refused run leaving every output as it
// was; leftover temporaries; and the summary's word for how the run ended.
#include "shell/run_outputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "files/saved_simulation.h"
#include "seeded_run_fixture.h"
#include "shell/world_files.h"
#include "sim/world.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// What a finished output starts with: the summary's JSON, the plot's PNG.
std::string Signature(const std::string& option) {
  return option == "--summary" ? "{\n  \"program\"" : "\x89PNG";
}

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class RunOutputsTest : public SeededRunTest {
 protected:
  RunOutputsTest() : SeededRunTest("larvium-outputs-") {}

  // Nothing but the save (when kept) is left of the runs before.
  void ClearFolder(bool keepSave = false) {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (keepSave && entry.path().filename() == "Larvium.SIM") continue;
      fs::remove_all(entry.path());
    }
  }
};

TEST_F(RunOutputsTest, SummaryAndPlotGoWhereThePolicySays) {
  for (const std::string option : {"--summary", "--plot"}) {
    SCOPED_TRACE(option);
    {
      // A FIFO of the test's own, read as the run writes it: still a FIFO after.
      ClearFolder();
      ASSERT_EQ(::mkfifo("out", 0644), 0);
      std::string read;
      std::thread reader([&] { read = ReadFile("out"); });
      HeadlessPlatform p;
      EXPECT_EQ(RunWith(p, 3, {"--new", option, "out"}), 0) << p.errors;
      reader.join();
      EXPECT_TRUE(StartsWith(read, Signature(option)));
      EXPECT_TRUE(fs::is_fifo("out"));
    }
    {
      // A device: a null device of the test's own as root, else the system's;
      // outputs may share it.
      ClearFolder();
      const std::string device =
          ::geteuid() == 0 && ::mknod("null", S_IFCHR | 0666, ::makedev(1, 3)) == 0 ? "null"
                                                                                    : "/dev/null";
      HeadlessPlatform p;
      EXPECT_EQ(RunWith(p, 3, {"--new", option, device, "--stats", device}), 0) << p.errors;
      EXPECT_TRUE(fs::is_character_file(device));
    }
    {
      // A link is written through to its target and stays a link.
      ClearFolder();
      fs::create_directory("real");
      WriteFile("real/out", "old");
      fs::create_symlink("real/out", "out");
      HeadlessPlatform p;
      EXPECT_EQ(RunWith(p, 3, {"--new", option, "out"}), 0) << p.errors;
      EXPECT_TRUE(fs::is_symlink("out"));
      EXPECT_TRUE(StartsWith(ReadFile("real/out"), Signature(option)));
    }
    {
      // A 0600 file stays 0600.
      ClearFolder();
      WriteFile("out", "old");
      ASSERT_EQ(::chmod("out", 0600), 0);
      HeadlessPlatform p;
      EXPECT_EQ(RunWith(p, 3, {"--new", option, "out"}), 0) << p.errors;
      EXPECT_TRUE(StartsWith(ReadFile("out"), Signature(option)));
      EXPECT_EQ(ModeOf("out"), 0600u);
    }
  }
}

// Root may write any file, so the run is made by an ordinary user, in a
// folder that user may write, with the data files beside it.
TEST_F(RunOutputsTest, AWriteProtectedOutputIsRefusedBeforeTheRun) {
  for (const char* name : {"Larvium.IDF", "Larvium.IMG"}) {
    fs::copy_file(fs::path(LARVIUM_BUILD_DIR) / name, name);
    ASSERT_EQ(::chmod(name, 0444), 0);
  }
  WriteFile("kept", "old");
  ASSERT_EQ(::chmod("kept", 0444), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  for (const char* option : {"--summary", "--plot", "--stats", "--screenshot"}) {
    SCOPED_TRACE(option);
    const int result = InChild([&] {
      const passwd* nobody = ::getpwnam("nobody");
      if (::getuid() == 0 &&
          (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
        return 77;
      HeadlessPlatform p;
      if (RunWith(p, 3, {"--new", option, "kept"}) != 2) return 1;
      if (p.errors != "larvium: cannot write kept: it is write-protected\n") return 2;
      return p.console.empty() ? 0 : 3;
    });
    if (result == 77) GTEST_SKIP() << "no user to drop root for";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile("kept"), "old");
    EXPECT_FALSE(fs::exists("Larvium.SIM"));
  }
}

TEST_F(RunOutputsTest, ClashingOutputsAreRefusedWithNothingTouched) {
  // A save and a data file in the working folder, and a link to the save.
  {
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 2, {"--new"}), 0);
  }
  fs::copy_file(fs::path(LARVIUM_BUILD_DIR) / "Larvium.IDF", "Larvium.IDF");
  fs::create_directory("worlds");
  fs::rename("Larvium.SIM", "worlds/mine.sim");
  fs::create_symlink("worlds/mine.sim", "Larvium.SIM");
  const std::string save = ReadFile("worlds/mine.sim");
  const std::string data = ReadFile("Larvium.IDF");
  WriteFile("shared", "old");
  fs::create_symlink("shared", "alias");

  std::vector<std::vector<std::string>> cases;
  const std::vector<RunOutput>& outputs = RunOutputs();
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      // Every pair, one of them through a link to the other's file.
      cases.push_back({outputs[i].option, "shared", outputs[j].option, "alias"});
    }
    for (const char* kept : {"Larvium.SIM", "worlds/mine.sim", "./Larvium.IDF", "Larvium.IMG"}) {
      cases.push_back({outputs[i].option, kept});
    }
  }
  for (std::vector<std::string> args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    args.insert(args.begin(), "--continue");
    HeadlessPlatform p;
    EXPECT_EQ(RunWith(p, 2, args), 2);
    EXPECT_EQ(std::count(p.errors.begin(), p.errors.end(), '\n'), 1) << p.errors;
    EXPECT_TRUE(p.errors.find("name the same file") != std::string::npos ||
                p.errors.find("would replace the ") != std::string::npos)
        << p.errors;
    EXPECT_EQ(p.console, "");
    EXPECT_EQ(ReadFile("shared"), "old");
    EXPECT_EQ(ReadFile("worlds/mine.sim"), save);
    EXPECT_EQ(ReadFile("Larvium.IDF"), data);
    EXPECT_FALSE(fs::exists("Larvium.IMG"));
  }
}

TEST_F(RunOutputsTest, ARefusedContinuedRunLeavesEveryOutputAsItWas) {
  {
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 2, {"--new", "--set", "omni-lifespan-min=9"}), 0);
  }
  const char* files[] = {"s.csv", "g.csv", "s.json", "p.png", "end.png"};
  for (const char* f : files) WriteFile(f, std::string("earlier ") + f);
  HeadlessPlatform p;
  // Allowed by the setting's own bounds, not with the world's minimum of 9.
  EXPECT_EQ(RunWith(p, 2,
                    {"--continue", "--set", "omni-lifespan-max=12", "--stats", "s.csv", "--genes",
                     "g.csv", "--summary", "s.json", "--plot", "p.png", "--screenshot", "end.png"}),
            2);
  for (const char* f : files) EXPECT_EQ(ReadFile(f), std::string("earlier ") + f) << f;
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(RunOutputsTest, LeftoverTemporariesNeitherStopARunNorStay) {
  // One of this very process (as if an earlier run in it had been cut off),
  // in the old and the present form of the name, and one of a killed run.
  const std::string own = "s.json.tmp-" + std::to_string(::getpid());
  WriteFile(own, "left");
  WriteFile(own + "-0", "left");
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string killed = "s.json.tmp-" + std::to_string(child) + "-0";
  WriteFile(killed, "left by kill -9");
  HeadlessPlatform p;
  EXPECT_EQ(RunWith(p, 3, {"--new", "--summary", "s.json"}), 0) << p.errors;
  EXPECT_TRUE(StartsWith(ReadFile("s.json"), Signature("--summary")));
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_EQ(ReadFile(own + "-0"), "left");  // another's file as far as the writer knows
}

TEST_F(RunOutputsTest, TheSummaryTellsHowTheRunEnded) {
  {
    // The --ticks bound.
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 3, {"--new", "--summary", "s.json"}), 0);
    const auto j = nlohmann::json::parse(ReadFile("s.json"));
    EXPECT_EQ(j["ended"], "ticks");
    EXPECT_EQ(j["ticks_requested"], 3);
    EXPECT_FALSE(j.contains("signal"));
  }
  {
    // The program's own quit: the quit prompt answered yes, long before the bound.
    HeadlessPlatform p;
    p.PushKey('Y', 35000);  // the map is kept
    p.PushKey(kKeyEsc, 40000);
    p.PushKey('Y', 40500);
    ASSERT_EQ(RunWith(p, 100000, {"--new", "--summary", "s.json"}), 0);
    const auto j = nlohmann::json::parse(ReadFile("s.json"));
    EXPECT_EQ(j["ended"], "quit");
    EXPECT_EQ(j["ticks_requested"], 100000);
    EXPECT_LT(j["ticks_run"].get<uint64_t>(), 100000u);
  }
  {
    // A world with no one left in it: the first tick's census stops it.
    for (int n = 1; n <= kMaxBugs; ++n) world.Bugs[n].hp = 0;
    std::string error;
    ASSERT_TRUE(SaveSimulation(world, SavedViewOfShell(), &error)) << error;
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 100, {"--continue", "--summary", "s.json"}), 0);
    const auto j = nlohmann::json::parse(ReadFile("s.json"));
    EXPECT_EQ(j["ended"], "extinct");
    EXPECT_EQ(j["ticks_run"], 1);
  }
}

}  // namespace
