/*
 * Runs one external program through fork and exec, waits for it and keeps stop signals from being
 * lost meanwhile. RunAndWait installs PassOn for the three stop signals. The handler either
 * forwards the signal to childPid or only records it, in which case checkStop calls onStop from
 * ordinary code. A report pipe tells the parent whether exec succeeded, and an optional output
 * pipe feeds ReadLines. The handler and RunAndWait share the file-level variables, and the earlier
 * handlers return before the call ends.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

volatile sig_atomic_t childPid = 0;
volatile sig_atomic_t passOn = 1;  // 0: the caller's onStop stops the child
volatile sig_atomic_t stopSignal = 0;

void PassOn(int sig) {
  stopSignal = sig;
  if (passOn && childPid > 0) kill(childPid, sig);
}

// Hands each line of fd to onLine until the writer closes it; a read that a
// signal breaks calls interrupted.
void ReadLines(int fd, const std::function<void(const std::string&)>& onLine,
               const std::function<void()>& interrupted) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      interrupted();
      continue;
    }
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    // One read may bring several lines or part of one: after "a\nb" the line "a" is delivered and
    // "b" waits for the next read.
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      onLine(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  if (!pending.empty()) onLine(pending);
}

}  // namespace

int RunAndWait(const std::vector<std::string>& argv, const ChildOptions& options,
               std::string* error) {
  // A pipe whose write end closes on exec tells a failed exec from a
  // program that ran and failed.
  int report[2], output[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0 || (options.onLine && pipe2(output, O_CLOEXEC) != 0)) {
    *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  // Saved so that a run started from inside a callback leaves the outer run's child and mode as
  // they were.
  const sig_atomic_t outerChild = childPid, outerPassOn = passOn;
  passOn = options.onStop ? 0 : 1;
  bool stopHandled = false;
  auto checkStop = [&] {
    if (options.onStop && stopSignal != 0 && !stopHandled) {
      stopHandled = true;
      options.onStop();
    }
  };
  // No SA_RESTART in the flags: a stop signal must break read and waitpid with EINTR, since that
  // is when checkStop gets its turn.
  struct sigaction pass = {}, oldInt, oldTerm, oldHup;
  pass.sa_handler = PassOn;
  sigemptyset(&pass.sa_mask);
  sigaction(SIGINT, &pass, &oldInt);
  sigaction(SIGTERM, &pass, &oldTerm);
  sigaction(SIGHUP, &pass, &oldHup);
  pid_t pid = fork();
  if (pid == 0) {
    // Until exec the child would otherwise run PassOn on its own copy of the variables and outlive
    // the signal.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    std::vector<char*> cargv;
    for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    int err = 0;
    // Cleared after the fork, so only the child's descriptor loses close-on-exec.
    if (options.keepOpen >= 0) fcntl(options.keepOpen, F_SETFD, 0);
    // Out of the terminal's process group: Ctrl+C reaches only larvium-sweep,
    // which stops the child its own way.
    if (options.onStop) setpgid(0, 0);
    if (options.quiet) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
    }
    // The duplicate does not inherit close-on-exec, so standard output survives the exec while the
    // original pipe end closes.
    if (output[1] >= 0) dup2(output[1], STDOUT_FILENO);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) {
      err = errno;
    } else {
      execvp(cargv[0], cargv.data());
      err = errno;
    }
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // _exit skips the parent's exit handlers and buffered output, which the fork copied.
    _exit(127);
  }
  // The parent must drop its own write ends, or the reads below would never see end of file.
  close(report[1]);
  if (output[1] >= 0) close(output[1]);
  int status = 0;
  int result = -1;
  if (pid < 0) {
    *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
  } else {
    childPid = pid;
    int err = 0;
    ssize_t n;
    // Blocks until the exec closes the pipe (n is 0) or the child sends its errno (n is a whole
    // int).
    do {
      n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    if (output[0] >= 0) ReadLines(output[0], options.onLine, checkStop);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) checkStop();
    childPid = outerChild;
    if (n == static_cast<ssize_t>(sizeof err)) {
      *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(err);
    } else if (WIFEXITED(status)) {
      result = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      // A child ended by SIGTERM (15) gives 143.
      result = 128 + WTERMSIG(status);
    }
  }
  close(report[0]);
  if (output[0] >= 0) close(output[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
  passOn = outerPassOn;
  return result;
}

int StopSignalReceived() {
  return stopSignal;
}
