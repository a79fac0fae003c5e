// The files a run writes besides the save, in one table.  Before anything is
// opened the run refuses two outputs that name the same file and an output
// aimed at the save or a data file, and checks that every output can be
// written where it would go; a new output is one more line of the table.
#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

struct RunOutput {
  const char* option;              // "--stats"
  std::string CommandLine::*path;  // where the command line keeps its file
};

const std::vector<RunOutput>& RunOutputs();

// The one-line reason the outputs the line asks for cannot be written, or
// empty when they can.  Looks at the file system and changes nothing there
// but leftover temporaries of ended processes.
std::string RefuseRunOutputs(const CommandLine& line);
