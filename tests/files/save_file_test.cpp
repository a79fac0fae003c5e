// The save as a file on disk: protected and odd files are never replaced, a
// link is saved through, a replaced file keeps its mode, the folder lock,
// leftovers of ended processes, and moving a damaged save aside.
#include "files/save_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "saved_simulation_fixture.h"

namespace {

using SaveFile = SavedSimulationTest;
namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Runs `body` in a child process; its exit code is the result.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Drops root for an ordinary user, who cannot write a 0444 file (an
// ordinary user already is one); false when there is no such user (the
// child then skips).
bool BecomeNobody() {
  if (::getuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return false;
  return ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

TEST_F(SaveFile, OnlyAWritableRegularFileIsReplaced) {
  const struct {
    bool exists, regular, writable;
    SaveFileKind kind;
  } cases[] = {
      {false, false, false, SaveFileKind::kAbsent},
      {true, true, true, SaveFileKind::kWritable},
      {true, true, false, SaveFileKind::kProtected},
      {true, false, false, SaveFileKind::kNotRegular},
      {true, false, true, SaveFileKind::kNotRegular},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifySaveFile(c.exists, c.regular, c.writable), c.kind)
        << c.exists << c.regular << c.writable;

  Populate(20);
  SaveBytes();
  EXPECT_EQ(InspectSaveFile(path), SaveFileKind::kWritable);
  EXPECT_EQ(InspectSaveFile(folder + "/none"), SaveFileKind::kAbsent);
  EXPECT_EQ(InspectSaveFile(folder), SaveFileKind::kNotRegular);
  fs::create_symlink("loop", folder + "/loop");
  EXPECT_EQ(InspectSaveFile(folder + "/loop"), SaveFileKind::kNotRegular);
  fs::create_symlink("none", folder + "/dangling");
  EXPECT_EQ(InspectSaveFile(folder + "/dangling"), SaveFileKind::kAbsent);
}

// A rename needs no permission on the file it replaces, so only the save's
// own test keeps a write-protected file; root may write it, so the child
// runs as an ordinary user in a folder that user may write.
TEST_F(SaveFile, AWriteProtectedSaveIsLeftAsItWas) {
  Populate(21);
  const Bytes previous = SaveBytes();
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const int result = InChild([&] {
    if (!BecomeNobody()) return 77;
    if (InspectSaveFile(path) != SaveFileKind::kProtected) return 1;
    std::string error;
    world.TickCount = 5;
    if (SaveSimulationAs(world, view, path, &error)) return 2;
    const std::string expected =
        "\"" + path + "\" could not be saved: the file is write-protected; it was left as it was.";
    return error == expected ? 0 : 3;
  });
  if (result == 77) GTEST_SKIP() << "no user to drop root for";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FirstDifference(ReadFileBytes(path), previous), "");
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(fs::directory_iterator(folder)->path(), fs::path(path)) << "nothing else was left";
}

TEST_F(SaveFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  Populate(22);
  const mode_t mask = ::umask(022);
  SaveBytes();
  EXPECT_EQ(ModeOf(path), 0644u);
  for (mode_t mode : {0600u, 0640u, 0664u}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    SaveBytes();
    EXPECT_EQ(ModeOf(path), mode);
  }
  ::umask(mask);
}

// The link stays a link; the temporary file is made beside its target (a
// rename cannot cross folders), and a relative link counts from its folder.
TEST_F(SaveFile, ALinkedSaveIsSavedThroughAndKept) {
  Populate(23);
  fs::create_directories(folder + "/real/worlds");
  fs::create_directories(folder + "/play");
  const std::string link = folder + "/play/Larvium.SIM";
  fs::create_symlink("../real/worlds/mine.sim", link);
  for (int round = 0; round < 2; ++round) {  // the first makes the target
    std::string error;
    ASSERT_TRUE(SaveSimulationAs(world, view, link, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::file_size(folder + "/real/worlds/mine.sim"), kSavedFileBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/real/worlds"), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/play"), {}), 1);
  }
  EXPECT_EQ(ResolveSavePath(link), folder + "/play/../real/worlds/mine.sim");
  ForgetEverything();
  LoadReport report;
  EXPECT_EQ(LoadSimulationFrom(world, view, link, &report), LoadStatus::kLoaded);
  EXPECT_EQ(world.TickCount, 987654);
}

TEST_F(SaveFile, TheFolderLockKeepsASecondHolderOutUntilTheFirstEnds) {
  int first = -1, second = -1;
  ASSERT_EQ(LockSaveFolder(path, &first), LockResult::kLocked);
  EXPECT_EQ(LockSaveFolder(path, &second), LockResult::kHeldElsewhere);
  EXPECT_EQ(second, -1);
  // Through a link, the lock is on the folder of the link's target.
  fs::create_directory(folder + "/elsewhere");
  fs::create_symlink(path, folder + "/elsewhere/Larvium.SIM");
  EXPECT_EQ(LockSaveFolder(folder + "/elsewhere/Larvium.SIM", &second), LockResult::kHeldElsewhere);
  UnlockSaveFolder(&first);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(LockSaveFolder(path, &second), LockResult::kLocked);
  UnlockSaveFolder(&second);

  // A holder killed outright leaves no lock behind.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    int fd = -1;
    const char told = LockSaveFolder(path, &fd) == LockResult::kLocked ? 'y' : 'n';
    if (::write(ready[1], &told, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char told = 0;
  ASSERT_EQ(::read(ready[0], &told, 1), 1);
  EXPECT_EQ(told, 'y');
  EXPECT_EQ(LockSaveFolder(path, &second), LockResult::kHeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(LockSaveFolder(path, &second), LockResult::kLocked);
  UnlockSaveFolder(&second);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(SaveFile, OnlyTheTemporaryFilesOfEndedProcessesAreCleared) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = path + ".tmp-" + std::to_string(ended) + "-0";
  const std::string alive = path + ".tmp-" + std::to_string(::getppid()) + "-0";
  const std::string own = path + ".tmp-" + std::to_string(::getpid()) + "-3";
  const std::string deadLink = path + ".tmp-" + std::to_string(ended) + "-1";
  const std::string other = path + ".tmp-" + std::to_string(ended) + "-x";
  for (const std::string& file : {dead, alive, own, other}) WriteFileBytes(file, {1});
  fs::create_symlink(folder + "/kept", deadLink);
  WriteFileBytes(folder + "/kept", {2});
  RemoveLeftoverTemps(path);
  EXPECT_FALSE(fs::exists(dead));
  for (const std::string& file : {alive, own, other, folder + "/kept"})
    EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::is_symlink(deadLink));
}

TEST_F(SaveFile, ADamagedSaveIsMovedAsideNeverOverAnEarlierOne) {
  std::vector<std::string> moved;
  for (uint8_t n = 1; n <= 3; ++n) {
    WriteFileBytes(path, Bytes(n * 10u, n));
    std::string to;
    int code = 0;
    ASSERT_TRUE(MoveSaveAside(path, &to, &code)) << std::strerror(code);
    moved.push_back(to);
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(moved, (std::vector<std::string>{path + ".damaged", path + ".damaged-2",
                                             path + ".damaged-3"}));
  for (uint8_t n = 1; n <= 3; ++n) EXPECT_EQ(ReadFileBytes(moved[n - 1]), Bytes(n * 10u, n));

  // Through a link the target moves, and the link is left for the next save.
  fs::create_directory(folder + "/real");
  WriteFileBytes(folder + "/real/w.sim", {9});
  fs::create_symlink(folder + "/real/w.sim", folder + "/Linked.SIM");
  std::string to;
  int code = 0;
  ASSERT_TRUE(MoveSaveAside(folder + "/Linked.SIM", &to, &code));
  EXPECT_EQ(to, folder + "/real/w.sim.damaged");
  EXPECT_TRUE(fs::is_symlink(folder + "/Linked.SIM"));
  EXPECT_FALSE(MoveSaveAside(folder + "/none", &to, &code));
  EXPECT_EQ(code, ENOENT);
}

}  // namespace
