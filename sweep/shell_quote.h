// Quoting for the command lines that GNU parallel, ssh and Slurm hand to a
// shell: a word comes through exactly as it is, whatever it holds.
#pragma once

#include <string>

// The word as is when it holds only characters no shell treats specially,
// else in single quotes (each ' written as '\'').
std::string ShellQuote(const std::string& word);

// True when the text may go into a one-line command at all (no newline, no
// carriage return, no NUL or other control character).
bool FitsOnOneLine(const std::string& text);
