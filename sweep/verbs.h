// The four verbs of larvium-sweep.  Each takes the arguments after its name
// and returns the exit code: 0 done, 1 something failed (a run, a tool,
// a file), 2 a bad command line (with a one-line message).
#pragma once

#include <string>
#include <vector>

using Args = std::vector<std::string>;

int PlanVerb(const Args& args);
int RunVerb(const Args& args);
int SlurmVerb(const Args& args);
int GatherVerb(const Args& args);

// Each verb's --help: its usage line and options.
std::string PlanHelp();
std::string RunHelp();
std::string SlurmHelp();
std::string GatherHelp();

// One line on standard error, "larvium-sweep: " first.
void SweepError(const std::string& message);
