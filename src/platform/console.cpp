// The text console shared by both backends: standard output and error, the
// light-green banner colour as an ANSI code on a terminal only, and single-key
// reads for the start-up question.
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

void WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      // A console that cannot be written to ends the program, as a run-time
      // I/O error would.
      throw ProgramExit{1};
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// ANSI foreground codes of the 16 text-mode colours.
const char* const kAnsiColour[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                     "90", "94", "92", "96", "91", "95", "93", "97"};

}  // namespace

void Platform::ConsoleWrite(std::string_view text) { WriteAll(STDOUT_FILENO, text); }

void Platform::ErrorWrite(std::string_view text) { WriteAll(STDERR_FILENO, text); }

bool Platform::ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void Platform::SetConsoleColour(int colour) {
  if (!::isatty(STDOUT_FILENO)) return;
  std::string code = "\x1b[";
  code += kAnsiColour[colour & 15];
  code += "m";
  WriteAll(STDOUT_FILENO, code);
}

int Platform::ConsoleReadKey() {
  unsigned char c = 0;
  if (::isatty(STDIN_FILENO)) {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      ssize_t n = ::read(STDIN_FILENO, &c, 1);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      if (n <= 0) return kKeyEnter;
      return c == '\n' ? kKeyEnter : c;
    }
  }
  ssize_t n = ::read(STDIN_FILENO, &c, 1);
  if (n <= 0) return kKeyEnter;  // end of input counts as Enter
  if (c == '\n' || c == '\r') return kKeyEnter;
  return c;
}
