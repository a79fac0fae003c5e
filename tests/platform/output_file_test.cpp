// The one output writer: what stands at the path decides how it is written
// (replaced atomically keeping its mode, written through a link, written
// directly to a device or FIFO, refused when protected or a folder), a
// stream replaces its file only when committed, leftovers are handled, and
// the clash check knows when two paths reach one file.
#include "platform/output_file.h"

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
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"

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

struct stat LinkStat(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// A process number that no process has: a child that has ended.
pid_t EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("larvium-output-");
    ASSERT_FALSE(dir_.empty());
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  fs::path dir_, previous_;
};

TEST_F(OutputFile, WhatStandsAtThePathDecidesHowItIsWritten) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    bool written;
    std::function<void()> check;  // after the write, besides "out" holding the bytes
  };
  const Case cases[] = {
      {"nothing there", [] {}, true, [] { EXPECT_TRUE(fs::is_regular_file("out")); }},
      {"a 0600 file keeps its mode and is replaced, not rewritten",
       [] {
         WriteFile("out", "old");
         ::chmod("out", 0600);
         WriteFile("inode", std::to_string(LinkStat("out").st_ino));
       },
       true,
       [] {
         EXPECT_EQ(LinkStat("out").st_mode & 07777, 0600u);
         EXPECT_NE(std::to_string(LinkStat("out").st_ino), ReadFile("inode"));
       }},
      {"a link is written through and stays a link",
       [] {
         WriteFile("target", "old");
         fs::create_symlink("target", "out");
       },
       true,
       [] {
         EXPECT_TRUE(fs::is_symlink("out"));
         EXPECT_EQ(ReadFile("target"), "new bytes\n");
       }},
      {"a dangling link makes its target", [] { fs::create_symlink("made", "out"); }, true,
       [] {
         EXPECT_TRUE(fs::is_symlink("out"));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("made")));
       }},
      {"a leftover temporary of this process id is passed over, not opened",
       [] { WriteFile("out.tmp-" + std::to_string(::getpid()) + "-0", "left"); }, true,
       [] { EXPECT_EQ(ReadFile("out.tmp-" + std::to_string(::getpid()) + "-0"), "left"); }},
      {"a leftover temporary of an ended process is removed",
       [] { WriteFile("out.tmp-" + std::to_string(EndedPid()) + "-0", "left"); }, true,
       [] {
         for (const auto& entry : fs::directory_iterator("."))
           EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
               << entry.path();
       }},
      {"a folder is refused", [] { fs::create_directory("out"); }, false,
       [] { EXPECT_TRUE(fs::is_directory("out")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.setUp();
    std::string error;
    EXPECT_EQ(WriteOutputFile("out", "new bytes\n", &error), c.written) << error;
    if (c.written) {
      EXPECT_EQ(ReadFile("out"), "new bytes\n");
    } else {
      EXPECT_EQ(error, "cannot create out: Is a directory");
    }
    c.check();
  }
}

// A device or FIFO is written directly: a rename over it would replace the
// node itself (as root, /dev/null with a plain file).
TEST_F(OutputFile, DevicesAndFifosAreWrittenDirectly) {
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  std::string read;
  std::thread reader([&] { read = ReadFile("fifo"); });
  std::string error;
  EXPECT_TRUE(WriteOutputFile("fifo", "through the pipe\n", &error)) << error;
  reader.join();
  EXPECT_EQ(read, "through the pipe\n");
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_TRUE(CheckOutputPath("fifo", &error))
      << error;  // and the check does not wait for a reader

  // A null device of the test's own (only root may make one); else the
  // system's, which an ordinary user cannot replace anyway.
  const std::string device =
      ::geteuid() == 0 && ::mknod("null", S_IFCHR | 0666, ::makedev(1, 3)) == 0 ? "null"
                                                                                : "/dev/null";
  EXPECT_TRUE(WriteOutputFile(device, "gone\n", &error)) << error;
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(CheckOutputPath(device, &error)) << error;

  // A link to a pipe with no name of its own, as /dev/stdout is to a shell's
  // pipe: written through, as opened.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), "stdout");
  EXPECT_TRUE(WriteOutputFile("stdout", "piped\n", &error)) << error;
  ::close(ends[1]);
  char buffer[16] = {};
  EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "piped\n");
  ::close(ends[0]);
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Root may write any file, so the write is made by an ordinary user, in a
// folder that user may write (where a rename could replace the file).
TEST_F(OutputFile, AWriteProtectedFileIsRefused) {
  WriteFile("kept", "old");
  ASSERT_EQ(::chmod("kept", 0444), 0);
  ASSERT_EQ(::chmod(".", 0777), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::getuid() == 0 &&
        (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
      ::_exit(77);
    std::string error;
    if (CheckOutputPath("kept", &error)) ::_exit(1);
    if (error != "cannot write kept: it is write-protected") ::_exit(2);
    if (WriteOutputFile("kept", "new", &error)) ::_exit(3);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user to drop root for";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile("kept"), "old");
  EXPECT_EQ(LinkStat("kept").st_mode & 07777, 0444u);
}

TEST_F(OutputFile, AStreamReplacesItsFileOnlyWhenCommitted) {
  WriteFile("s.csv", "old\n");
  {
    OutputStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open("s.csv", &error)) << error;
    stream.Write("line\n");
    stream.Flush();
    // While the run goes on the lines are in the temporary; the file is as it was.
    EXPECT_EQ(ReadFile(stream.writingTo()), "line\n");
    EXPECT_EQ(ReadFile("s.csv"), "old\n");
  }  // dropped: a refused run
  EXPECT_EQ(ReadFile("s.csv"), "old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

  OutputStream stream;
  std::string error;
  ASSERT_TRUE(stream.Open("s.csv", &error)) << error;
  stream.Write("a\n");
  stream.Write("b\n");
  EXPECT_TRUE(stream.Commit(&error)) << error;
  EXPECT_EQ(ReadFile("s.csv"), "a\nb\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(OutputFile, TwoPathsNameOneFileAfterLinksAndDots) {
  fs::create_directory("d");
  WriteFile("x", "");
  fs::create_symlink("x", "link");
  fs::create_hard_link("x", "hard");
  fs::create_symlink("d", "dlink");
  fs::create_symlink("d/absent", "dangling");
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"x", "./x", true},     {"x", "link", true},          {"x", "hard", true},
      {"x", "d/../x", true},  {"d/new", "dlink/new", true}, {"dangling", "d/absent", true},
      {"new", "./new", true}, {"x", "d/x", false},          {"new", "other", false},
      {"x", "new", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameOutputFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
