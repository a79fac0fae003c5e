// Whole runs around the saved world: a damaged save moved aside, a
// write-protected or odd one neither continued nor replaced, one Larvium per
// folder, and the autosave (on an injected clock, and through kill -9 of the
// real program).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "files/resources.h"
#include "files/save_file.h"
#include "files/saved_simulation.h"
#include "platform/headless/headless_platform.h"
#include "program/shell_state.h"
#include "seeded_run_fixture.h"
#include "shell/options.h"
#include "shell/session.h"
#include "sim/world.h"
#include "support/file_contents.h"

namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process; its exit code is the result (100 + the
// signal when it was killed, so a hang ended by the alarm shows as 114).
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(60);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class SavedWorldTest : public SeededRunTest {
 protected:
  SavedWorldTest() : SeededRunTest("larvium-saved-world-") {}
};

TEST_F(SavedWorldTest, ADamagedSaveIsMovedAsideAndTheNewWorldSavesNormally) {
  {
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 6), 0);
  }
  const std::string whole = ReadFileText("Larvium.SIM");
  const struct {
    size_t cut;
    const char* told;
    const char* movedTo;
  } cases[] = {
      {200000,
       "\"Larvium.SIM\" is damaged: only 654 of the 64016 bytes of block L1-DAT.DAT lie inside "
       "the file (and 1 more block). It was moved to \"Larvium.SIM.damaged\". A new world is "
       "made.\n",
       "Larvium.SIM.damaged"},
      {500,
       "\"Larvium.SIM\" is damaged: only 170 of the 45000 bytes of block L1-ALT.MAP lie inside "
       "the file (and 5 more blocks). It was moved to \"Larvium.SIM.damaged-2\". A new world is "
       "made.\n",
       "Larvium.SIM.damaged-2"},
  };
  for (const auto& c : cases) {
    std::ofstream("Larvium.SIM", std::ios::binary | std::ios::trunc) << whole.substr(0, c.cut);
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 2, {"--continue"}), 0);
    EXPECT_EQ(world.TickCount, 2) << "a new world";
    EXPECT_NE(p.console.find(c.told), std::string::npos) << p.console;
    EXPECT_EQ(ReadFileText(c.movedTo), whole.substr(0, c.cut)) << "the damaged bytes are kept";
    EXPECT_EQ(fs::file_size("Larvium.SIM"), kSavedFileBytes);
  }
  EXPECT_EQ(ReadFileText("Larvium.SIM.damaged"), whole.substr(0, 200000)) << "never overwritten";
  HeadlessPlatform p;
  ASSERT_EQ(RunWith(p, 3, {"--continue"}), 0);
  EXPECT_EQ(world.TickCount, 5) << "the new world's save continues";
}

// When no name is left to move it to, the damaged save stays where it is and
// the quit refuses to replace it.
TEST_F(SavedWorldTest, ADamagedSaveThatCannotBeMovedIsNotReplaced) {
  std::ofstream("Larvium.SIM", std::ios::binary) << std::string(400, 'x');
  std::ofstream("Larvium.SIM.damaged");
  for (int n = 2; n <= 1000; ++n) std::ofstream("Larvium.SIM.damaged-" + std::to_string(n));
  HeadlessPlatform p;
  EXPECT_EQ(RunWith(p, 2, {"--continue"}), 1);
  EXPECT_NE(p.console.find("\"Larvium.SIM\" cannot be read as a saved simulation. It cannot be "
                           "moved aside (File exists), so it will not be replaced. A new world is "
                           "made.\n"),
            std::string::npos)
      << p.console;
  EXPECT_NE(p.errors.find("\"Larvium.SIM\" could not be saved: the damaged file there could not "
                          "be moved aside; it was left as it was.\n"),
            std::string::npos)
      << p.errors;
  EXPECT_EQ(ReadFileText("Larvium.SIM"), std::string(400, 'x'));
}

// Root may write any file, so the run is made by an ordinary user in a
// folder that user may write (where a rename could replace the file).
TEST_F(SavedWorldTest, AWriteProtectedSaveIsNeitherContinuedNorReplaced) {
  {
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 4), 0);
  }
  const std::string saved = ReadFileText("Larvium.SIM");
  ASSERT_EQ(::chmod("Larvium.SIM", 0444), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  // The build folder may lie where that user cannot read (a private checkout):
  // the data files are taken from the working folder first.
  for (const char* name : {"Larvium.IDF", "Larvium.IMG"}) {
    fs::copy_file(fs::path(LARVIUM_BUILD_DIR) / name, name);
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  const int result = InChild([&] {
    const passwd* nobody = ::getpwnam("nobody");
    if (::getuid() == 0 &&
        (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
      return 77;
    HeadlessPlatform p;
    if (RunWith(p, 2, {"--continue"}) != 1) return 1;
    if (p.console.find("A saved simulation \"Larvium.SIM\" exists but is write-protected: it "
                       "will be neither continued nor replaced.\n") == std::string::npos)
      return 2;
    if (p.console.find("[Y/N/Enter]") != std::string::npos) return 3;
    if (world.TickCount != 2) return 4;
    if (p.errors.find("\"Larvium.SIM\" could not be saved: the file is write-protected; it was "
                      "left as it was.\n") == std::string::npos)
      return 5;
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no user to drop root for";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFileText("Larvium.SIM"), saved);
  struct stat info {};
  ASSERT_EQ(::stat("Larvium.SIM", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST_F(SavedWorldTest, AFifoNamedLikeTheSaveNeitherHangsNorIsReplaced) {
  ASSERT_EQ(::mkfifo("Larvium.SIM", 0644), 0);
  const int result = InChild([&] {
    HeadlessPlatform p;
    if (RunWith(p, 2, {"--continue"}) != 1) return 1;
    if (p.console.find("\"Larvium.SIM\" is not a regular file: it will be neither continued nor "
                       "replaced.\n") == std::string::npos)
      return 2;
    if (p.errors.find("\"Larvium.SIM\" could not be saved: it is not a regular file") ==
        std::string::npos)
      return 3;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(fs::is_fifo("Larvium.SIM"));
}

// Another Larvium holding the folder's lock: this one says so and ends
// before it asks anything or creates any file.
TEST_F(SavedWorldTest, ASecondLarviumInTheFolderEndsBeforeAsking) {
  {
    HeadlessPlatform p;
    ASSERT_EQ(RunWith(p, 2), 0);
  }
  int held = -1;
  ASSERT_EQ(LockSaveFolder("Larvium.SIM", &held), LockResult::kLocked);
  HeadlessPlatform p;
  EXPECT_EQ(RunWith(p, 2, {"--stats", "pop.csv"}), 1);
  EXPECT_EQ(p.errors,
            "larvium: another Larvium is running with \"Larvium.SIM\" in this folder; only one "
            "may run there at a time.\n");
  EXPECT_EQ(p.console, "");
  EXPECT_FALSE(fs::exists("pop.csv"));
  UnlockSaveFolder(&held);
  HeadlessPlatform again;
  again.consoleKeys = {'y'};
  EXPECT_EQ(RunWith(again, 2), 0);
  EXPECT_EQ(world.TickCount, 4);
}

// The autosave clock runs on real time; here the platform's virtual clock
// stands in for it, and the save is first seen on disk when, after 60 s of
// ticks paced at 18.2 a second, the autosave of one minute comes due.
class VirtualRealTime : public HeadlessPlatform {
 public:
  uint64_t RealTimeMs() override {
    if (firstSaveAt < 0 && fs::exists("Larvium.SIM")) firstSaveAt = ShellWorld().TickCount;
    return static_cast<uint64_t>(NowMs());
  }
  int64_t firstSaveAt = -1;
};

TEST_F(SavedWorldTest, TheAutosaveComesEverySoManyMinutes) {
  for (bool autosave : {false, true}) {
    fs::remove("Larvium.SIM");
    VirtualRealTime p;
    std::vector<std::string> extra = {"--new"};
    if (autosave) extra.insert(extra.end(), {"--autosave", "1"});
    ASSERT_EQ(RunWith(p, 1500, extra), 0);
    if (!autosave) {
      EXPECT_EQ(p.firstSaveAt, -1) << "off by default";
      continue;
    }
    EXPECT_GE(p.firstSaveAt, 1080);
    EXPECT_LE(p.firstSaveAt, 1100);
    EXPECT_EQ(fs::file_size("Larvium.SIM"), kSavedFileBytes);
  }
}

// The real program: one that runs holds the lock, a second one ends at once,
// and once the first is killed outright its last autosave continues and no
// lock is left.
TEST_F(SavedWorldTest, AnAutosaveSurvivesKillAndTheLockEndsWithTheProcess) {
  const std::string exe = std::string(LARVIUM_BUILD_DIR) + "/larvium";
  if (::access(exe.c_str(), X_OK) != 0) GTEST_SKIP() << "the program is not built";
  auto spawn = [&](std::vector<std::string> args) {
    std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "out.txt", O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    return pid;
  };
  auto waitFor = [](pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  };
  auto waitUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };

  const pid_t first =
      spawn({"--headless", "--new", "--ticks", "1000000000", "--autosave", "0.002"});
  ASSERT_TRUE(waitUntil([] { return fs::exists("Larvium.SIM"); })) << "no autosave came";
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a few more

  const pid_t second = spawn({"--headless", "--continue", "--ticks", "1"});
  EXPECT_EQ(waitFor(second), 1);
  EXPECT_NE(ReadFileText("err.txt").find("another Larvium is running"), std::string::npos);

  ::kill(first, SIGKILL);
  EXPECT_EQ(waitFor(first), 100 + SIGKILL);
  HeadlessPlatform machine;
  InstallPlatform(&machine);
  ResetWorld(world);  // the world blocks to load into
  LoadReport report;
  SavedView view;
  ASSERT_EQ(LoadSimulationFrom(world, view, "Larvium.SIM", &report), LoadStatus::kLoaded);
  const int32_t autosaved = world.TickCount;
  EXPECT_GT(autosaved, 0);

  const pid_t third = spawn({"--headless", "--continue", "--ticks", "1"});
  EXPECT_EQ(waitFor(third), 0) << ReadFileText("err.txt");
  ASSERT_EQ(LoadSimulationFrom(world, view, "Larvium.SIM", &report), LoadStatus::kLoaded);
  EXPECT_EQ(world.TickCount, autosaved + 1);
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
        << "a killed save's leftover is cleared: " << entry.path();
}

}  // namespace
