// Starting the engines (GNU parallel, sbatch) and waiting for them, with the
// stop signals passed on: a SIGTERM to larvium-sweep stops the engine's jobs
// the engine's own way rather than leaving them running.
#pragma once

#include <string>
#include <vector>

// Runs argv[0] (searched on PATH) in folder (empty: here) and returns its
// exit code, 128 + the signal that ended it, or -1 with a message when it
// could not be started.
int RunAndWait(const std::vector<std::string>& argv, const std::string& folder, std::string* error);
