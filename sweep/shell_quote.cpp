/*
 * Decides whether text can go into a one-line shell command and quotes single words for it.
 */
#include "shell_quote.h"

namespace {

bool IsPlain(char c) {
  if (c >= 'a' && c <= 'z') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  switch (c) {
    case '_':
    case '-':
    case '.':
    case '/':
    case ',':
    case ':':
    case '@':
    case '%':
    case '+':
    case '=':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ShellQuote(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word) plain = plain && IsPlain(c);
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool FitsOnOneLine(const std::string& text) {
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the test.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}
