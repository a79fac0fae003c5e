// The text console shared by both backends: standard output and error, the
// light-green banner colour as an ANSI code on a terminal only, and single-key
// reads for the start-up question.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace {

// How long a wait for a console key sleeps before it looks at the quit flag
// again, in case the signal reached the process between the look and the wait.
constexpr int kKeyWaitSliceMs = 100;

void WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A console that cannot be written to ends the program, as a run-time
      // I/O error would; a lost standard output is said on standard error.
      if (fd == STDOUT_FILENO) {
        const std::string line = std::string("larvium: cannot write to standard output: ") +
                                 (n < 0 ? std::strerror(errno) : "nothing was written") + "\n";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
      }
      throw ProgramExit{1};
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// ANSI foreground codes of the 16 text-mode colours.
const char* const kAnsiColour[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                     "90", "94", "92", "96", "91", "95", "93", "97"};

// Waits until standard input has a byte to read (or has ended); false when a
// quit signal came first.
bool WaitForInput() {
  for (;;) {
    if (QuitSignalled()) return false;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // A signal cuts the wait short (poll is never restarted); the slice bounds
    // the wait when one arrived just before it began.
    const int ready = ::poll(&in, 1, kKeyWaitSliceMs);
    if (ready > 0) return !QuitSignalled();
    if (ready < 0 && errno != EINTR) return !QuitSignalled();
  }
}

// One byte of standard input; false at its end, on an error, or when a quit
// signal came while waiting.
bool ReadByte(unsigned char* c) {
  if (!WaitForInput()) return false;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, c, 1);
    if (n < 0 && errno == EINTR && !QuitSignalled()) continue;
    return n == 1;
  }
}

}  // namespace

void ReserveStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only, so that writes to a closed output still fail as they would;
    // open takes the lowest free number, which is this one.
    const int placeholder = ::open("/dev/null", O_RDONLY);
    if (placeholder >= 0 && placeholder != fd) ::close(placeholder);
  }
}

void Platform::NoteConsoleText(std::string_view text) {
  if (!text.empty()) consoleLineOpen_ = text.back() != '\n';
}

void Platform::ConsoleWrite(std::string_view text) {
  NoteConsoleText(text);
  WriteAll(STDOUT_FILENO, text);
}

void Platform::ErrorWrite(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

void Platform::EndConsoleLine() {
  if (!consoleLineOpen_) return;
  try {
    ConsoleWrite("\n");
  } catch (const ProgramExit&) {
    // Standard output is gone; what follows goes to standard error anyway.
  }
}

bool Platform::ErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

void Platform::SetConsoleColour(int colour) {
  if (!::isatty(STDOUT_FILENO)) return;
  std::string code = "\x1b[";
  code += kAnsiColour[colour & 15];
  code += "m";
  WriteAll(STDOUT_FILENO, code);
}

void Platform::ShowMessageBox(std::string_view, std::string_view text) {
  ErrorWrite(text);
  if (!text.empty() && text.back() != '\n') ErrorWrite("\n");
}

bool Platform::ConsoleInputEndsAtOnce() {
  if (consoleInputRead_ || ::isatty(STDIN_FILENO)) return false;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (::poll(&in, 1, 0) <= 0) return false;  // nothing yet: it may still come
  unsigned char c = 0;
  ssize_t n = 0;
  do {
    n = ::read(STDIN_FILENO, &c, 1);
  } while (n < 0 && errno == EINTR);
  consoleInputRead_ = true;
  if (n == 1) {
    consoleByteKept_ = c;
    return false;
  }
  return n == 0;
}

int Platform::ConsoleReadKey() {
  if (consoleByteKept_ >= 0) {
    const int kept = std::exchange(consoleByteKept_, -1);
    return kept == '\n' || kept == '\r' ? kKeyEnter : kept;
  }
  consoleInputRead_ = true;
  unsigned char c = 0;
  if (::isatty(STDIN_FILENO)) {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      const bool got = ReadByte(&c);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      if (QuitSignalled()) return kKeyEsc;
      if (!got) return kKeyEnter;
      return c == '\n' ? kKeyEnter : c;
    }
  }
  const bool got = ReadByte(&c);
  // A quit signal answers nothing; the caller sees the request and ends.
  if (QuitSignalled()) return kKeyEsc;
  if (!got) return kKeyEnter;  // end of input counts as Enter
  if (c == '\n' || c == '\r') return kKeyEnter;
  return c;
}
