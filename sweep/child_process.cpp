/*
 * Starts a program in a child process and blocks until it ends, forwarding SIGINT, SIGTERM and
 * SIGHUP to it meanwhile. The signal handler learns the child's id from the global childPid, so
 * only one child can be served at a time. The caller's own signal handling is put back before
 * returning.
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

void PassOn(int sig) {
  if (childPid > 0) kill(childPid, sig);
}

}  // namespace

int RunAndWait(const std::vector<std::string>& argv, const std::string& folder,
               std::string* error) {
  // A pipe whose write end closes on exec tells a failed exec from a
  // program that ran and failed.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  struct sigaction pass = {}, oldInt, oldTerm, oldHup;
  pass.sa_handler = PassOn;
  sigemptyset(&pass.sa_mask);
  sigaction(SIGINT, &pass, &oldInt);
  sigaction(SIGTERM, &pass, &oldTerm);
  sigaction(SIGHUP, &pass, &oldHup);
  pid_t pid = fork();
  if (pid == 0) {
    // Until exec the child still has the inherited PassOn, which would swallow a stop signal
    // because childPid is 0 in it.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    std::vector<char*> cargv;
    for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    int err = 0;
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
      err = errno;
    } else {
      execvp(cargv[0], cargv.data());
      err = errno;
    }
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // Unlike exit, this does not flush the output buffers copied from the parent.
    _exit(127);
  }
  // The parent's own copy of the write end must go, or the read below would never see the end of
  // the pipe.
  close(report[1]);
  int status = 0;
  int result = -1;
  if (pid < 0) {
    *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
  } else {
    childPid = pid;
    int err = 0;
    ssize_t n;
    do {
      // Returns 0 bytes after a successful exec and a whole errno after a failed one.
      n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Once the child is reaped its id may be reused, so PassOn must stop sending to it.
    childPid = 0;
    if (n == static_cast<ssize_t>(sizeof err)) {
      *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(err);
    } else if (WIFEXITED(status)) {
      result = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      // A child ended by SIGTERM (15) gives 143, as in a shell.
      result = 128 + WTERMSIG(status);
    }
  }
  close(report[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
  return result;
}
