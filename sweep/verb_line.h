// A verb's command line: a CLI11 app with the verb's options, its own --help,
// and the programs' shared way of reading and reporting.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "experiment/command_line.h"
#include "verbs.h"

struct VerbText {
  const char* verb;   // "plan"
  const char* usage;  // the usage line of its --help
  const char* about;  // what it does
};

class VerbLine {
 public:
  explicit VerbLine(const VerbText& text);
  VerbLine(const VerbLine&) = delete;  // its options point back at it
  VerbLine& operator=(const VerbLine&) = delete;

  // The verb's one folder argument.
  void AddFolder(std::string* out);

  // -1 when the verb goes on; else its exit code: 0 after --help, 2 after a
  // one-line error.
  int Parse(const Args& args);

  std::string Help() const { return app_.help(); }
  CLI::App& app() { return app_; }

 private:
  std::string verb_;
  CLI::App app_;
  bool help_ = false;
};
