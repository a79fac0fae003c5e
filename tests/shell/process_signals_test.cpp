// The program as a process, as a user or a service manager meets it: quit
// signals at the start-up question on a pipe and on a terminal, a closed
// terminal or SIGHUP while the world runs, and a closed standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/saved_simulation.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

size_t LineCount(const fs::path& path) {
  const std::string text = ReadFileText(path);
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The lines of an output still being written: they go into its temporary
// file beside it (<name>.tmp-<pid>-<n>) until the run ends.
size_t LinesBeingWritten(const fs::path& path) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
    if (entry.path().filename().string().rfind(path.filename().string() + ".tmp-", 0) == 0) {
      return LineCount(entry.path());
    }
  }
  return 0;
}

enum class Input { kPipe, kTerminal };

// One run of the program in its own session, standard input from a pipe or
// a pseudo-terminal; its output (both streams) is collected from a pipe, or
// from the terminal when it has one.
class Child {
 public:
  Child(const fs::path& folder, Input input, const std::vector<std::string>& args,
        bool closeStdout = false) {
    int out[2] = {-1, -1};
    int in[2] = {-1, -1};
    if (input == Input::kTerminal) {
      master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
      EXPECT_GE(master_, 0);
      EXPECT_EQ(::grantpt(master_), 0);
      EXPECT_EQ(::unlockpt(master_), 0);
    } else {
      EXPECT_EQ(::pipe(in), 0);
      EXPECT_EQ(::pipe(out), 0);
    }
    const std::string slave = master_ >= 0 ? ::ptsname(master_) : "";
    std::vector<std::string> argv = {LARVIUM_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      if (::chdir(folder.c_str()) != 0) ::_exit(120);
      if (master_ >= 0) {
        const int tty = ::open(slave.c_str(), O_RDWR);
        if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(121);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(tty, fd);
        ::close(master_);  // or closing the terminal would not hang it up
      } else {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      }
      if (closeStdout) ::close(1);
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execv(raw[0], raw.data());
      ::_exit(127);
    }
    if (master_ >= 0) {
      output_ = master_;
    } else {
      ::close(in[0]);
      ::close(out[1]);
      input_ = in[1];  // kept open: the program sees no end of input
      output_ = out[0];
    }
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {input_, output_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  // Reads output until it holds text; false after the timeout.
  bool WaitForOutput(const std::string& text, double seconds = 20) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (output.find(text) == std::string::npos) {
      if (Clock::now() > end || !ReadSome(50)) return output.find(text) != std::string::npos;
    }
    return true;
  }

  // Waits for the end of the program; its exit code, -signal when a signal
  // ended it, or 999 when it still runs after the timeout.
  int WaitForExit(double seconds = 20) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        while (ReadSome(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
      ReadSome(20);
    }
    return 999;
  }

  void Signal(int sig) { ::kill(pid_, sig); }
  // Types on the terminal, as a user would.
  void Type(const std::string& text) {
    EXPECT_EQ(::write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Closes the terminal: its session gets SIGHUP.
  void HangUp() {
    ::close(master_);
    master_ = output_ = -1;
  }
  termios TerminalSettings() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
  }

  std::string output;

 private:
  // Adds what can be read within ms; false when nothing more will come.
  bool ReadSome(int ms) {
    if (output_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return false;
    }
    pollfd p{output_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return ms > 0;
    char chunk[4096];
    const ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n <= 0) return false;
    output.append(chunk, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool exited_ = false;
};

class ProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("larvium-process-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A saved world in the folder, as a first run leaves it.
  void MakeSavedWorld() {
    Child first(dir_, Input::kPipe, {"--headless", "--seed", "3", "--new", "--ticks", "4"});
    ASSERT_EQ(first.WaitForExit(), 0) << first.output;
    saved_ = ReadFileText(dir_ / "Larvium.SIM");
    ASSERT_EQ(saved_.size(), kSavedFileBytes);
  }

  fs::path dir_;
  std::string saved_;
};

constexpr const char* kPrompt = "[Y/N/Enter] ";

TEST_F(ProcessTest, QuitSignalsAtTheStartUpQuestionEndTheProgramAtOnce) {
  MakeSavedWorld();
  const struct {
    Input input;
    int sig;
    bool typed;  // Ctrl+C typed on the terminal rather than sent
    const char* name;
  } cases[] = {
      {Input::kPipe, SIGINT, false, "SIGINT on a pipe"},
      {Input::kPipe, SIGTERM, false, "SIGTERM on a pipe"},
      {Input::kTerminal, SIGINT, true, "Ctrl+C on a terminal"},
      {Input::kTerminal, SIGTERM, false, "SIGTERM on a terminal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Child run(dir_, c.input, {"--headless", "--seed", "3", "--ticks", "4"});
    ASSERT_TRUE(run.WaitForOutput(kPrompt)) << run.output;
    // Let the program reach its wait for the key.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto asked = Clock::now();
    if (c.typed) {
      run.Type("\x03");
    } else {
      run.Signal(c.sig);
    }
    EXPECT_EQ(run.WaitForExit(10), 0) << run.output;
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
    // No world was made: nothing loaded, nothing saved.
    EXPECT_EQ(run.output.find("Loading..."), std::string::npos) << run.output;
    EXPECT_EQ(ReadFileText(dir_ / "Larvium.SIM"), saved_);
    if (c.input == Input::kTerminal) {
      // The terminal is left as it was found: lines and echo.
      const termios t = run.TerminalSettings();
      EXPECT_NE(t.c_lflag & ICANON, 0u);
      EXPECT_NE(t.c_lflag & ECHO, 0u);
    }
  }
}

TEST_F(ProcessTest, HangUpWhileRunningQuitsAndSaves) {
  // SIGHUP sent, and the terminal closed under a running world (the terminal
  // that started it goes away: its output then fails, the save must not).
  for (const bool closeTerminal : {false, true}) {
    SCOPED_TRACE(closeTerminal ? "terminal closed" : "SIGHUP sent");
    fs::remove(dir_ / "Larvium.SIM");
    fs::remove(dir_ / "pop.csv");
    Child run(dir_, closeTerminal ? Input::kTerminal : Input::kPipe,
              {"--headless", "--seed", "3", "--new", "--ticks", "100000000", "--stats", "pop.csv",
               "--summary", "s.json"});
    // Ticks run once the statistics file gets lines after its header.
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (LinesBeingWritten(dir_ / "pop.csv") < 50 && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (closeTerminal) {
      run.HangUp();
    } else {
      run.Signal(SIGHUP);
    }
    const int code = run.WaitForExit();
    // With the terminal gone the closing banner cannot be written, which the
    // exit code tells; the world is saved first either way.
    EXPECT_EQ(code, closeTerminal ? 1 : 0) << run.output;
    ASSERT_EQ(fs::file_size(dir_ / "Larvium.SIM"), kSavedFileBytes) << run.output;
    const std::string csv = ReadFileText(dir_ / "pop.csv");
    const size_t lastLine = csv.rfind('\n', csv.size() - 2) + 1;
    const uint32_t lastTick = static_cast<uint32_t>(std::stoul(csv.substr(lastLine)));
    const std::string file = ReadFileText(dir_ / "Larvium.SIM");
    // TickCount, at offset 24 of the state block.
    uint32_t saved = 0;
    for (int i = 3; i >= 0; --i) saved = saved << 8 | static_cast<uint8_t>(file[263362 + 24 + i]);
    EXPECT_EQ(saved, lastTick);
    // A closed terminal hangs its session up: the same signal either way.
    const std::string summary = ReadFileText(dir_ / "s.json");
    EXPECT_NE(summary.find("\"ended\": \"signal\",\n  \"signal\": \"SIGHUP\""), std::string::npos)
        << summary;
    if (!closeTerminal) {
      EXPECT_NE(run.output.rfind("Larvium v1.13"), run.output.find("Larvium v1.13"))
          << "no closing banner: " << run.output;
    }
  }
}

TEST_F(ProcessTest, AClosedStandardOutputIsReportedOnStandardError) {
  Child run(dir_, Input::kPipe,
            {"--headless", "--seed", "3", "--new", "--ticks", "2", "--stats", "pop.csv"},
            /*closeStdout=*/true);
  EXPECT_EQ(run.WaitForExit(), 1);
  EXPECT_EQ(run.output, "larvium: cannot write to standard output: Bad file descriptor\n");
  // The statistics file did not take the closed output's place; the run
  // ended before its first tick, so it left no file, nor its temporary.
  EXPECT_FALSE(fs::exists(dir_ / "pop.csv"));
  EXPECT_EQ(LinesBeingWritten(dir_ / "pop.csv"), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "Larvium.SIM"));
}

}  // namespace
