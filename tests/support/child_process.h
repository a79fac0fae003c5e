// Running a piece of a test in a child process, for what must not touch the
// test program itself (a changed user, a held lock, a signal, an exit).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `body` in a child process; its exit code is the result, or 100 + the
// signal when it was killed.  With `alarmSeconds`, a child that hangs is
// ended by the alarm (and shows as 114).
inline int InChild(const std::function<int()>& body, unsigned alarmSeconds = 0) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (alarmSeconds > 0) ::alarm(alarmSeconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
