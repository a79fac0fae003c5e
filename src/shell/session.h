// One whole run of the program on an installed platform: the command line's
// extras around start-up, the main loop and shutdown.
#pragma once

#include "platform/platform.h"
#include "shell/options.h"
#include "sim/world.h"

// Installs the platform, resets every subsystem, runs the program and returns
// its exit code (0 normal, 1 fatal error or failed save, 2 bad output file,
// 203 heap overflow).  The display is closed on every way out.
int RunLarvium(const CommandLine& line, Platform& platform);

// The program's one world, which RunLarvium makes the interface's
// ProgramWorld (a test of the shell may do the same before it calls parts of
// a run).
World& ShellWorld();
