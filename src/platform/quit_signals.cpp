#include "platform/quit_signals.h"

#include <csignal>

namespace {

// Written by the signal handler: only a volatile sig_atomic_t is safe there.
volatile std::sig_atomic_t gQuitSignalled = 0;
volatile std::sig_atomic_t gQuitSignal = 0;  // its number, for the run's summary

extern "C" void OnQuitSignal(int signal) {
  gQuitSignal = signal;
  gQuitSignalled = 1;
}

}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restart interrupted reads and writes: the flag is looked at by the program's
  // own polls, so no system call needs to fail because of the signal.  The one
  // wait that must end at once, for a console key, polls, and a poll is never
  // restarted.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool QuitSignalled() {
  return gQuitSignalled != 0;
}
void ClearQuitSignal() {
  gQuitSignalled = 0;
  gQuitSignal = 0;
}

const char* QuitSignalName() {
  switch (gQuitSignal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "";
  }
}
