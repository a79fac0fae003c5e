/*
 * Sets up a verb's CLI11 parser with --help as an ordinary flag, and turns the parsed result into
 * an exit code, or -1 when the verb should go on.
 */
#include "verb_line.h"

#include <iostream>

VerbLine::VerbLine(const VerbText& text) : verb_(text.verb) {
  app_.description(text.about);
  UseHelpLayout(app_, text.usage);
  AddFlag(app_, "--help", "show this text", [this] {
    help_ = true;
    return std::string();
  });
}

void VerbLine::AddFolder(std::string* out) {
  app_.add_option("OUT", *out, "the sweep's folder");
}

int VerbLine::Parse(const Args& args) {
  const std::string error = ParseArguments(app_, args);
  if (!error.empty()) {
    SweepError(verb_ + ": " + error);
    return 2;
  }
  if (help_) {
    std::cout << app_.help();
    return 0;
  }
  return -1;
}
