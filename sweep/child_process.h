// Starting the engines (GNU parallel, sbatch) and waiting for them, with the
// stop signals passed on: a SIGTERM to larvium-sweep stops the engine's jobs
// the engine's own way rather than leaving them running.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildOptions {
  std::string folder;  // where it runs; empty: here
  // A descriptor the child keeps open across its exec (the sweep's lock, so
  // that the engine and its jobs hold it even when larvium-sweep is killed).
  int keepOpen = -1;
  // Each line the child writes on standard output, as it comes; without it
  // the child writes to larvium-sweep's own standard output.
  std::function<void(const std::string& line)> onLine;
  // With it, the child runs in a process group of its own and a stop signal
  // is not passed on: onStop is called (once, outside the signal handler) to
  // stop the child its own way.
  std::function<void()> onStop;
  bool quiet = false;  // the child's standard error goes to /dev/null
};

// Runs argv[0] (searched on PATH) and returns its exit code, 128 + the
// signal that ended it, or -1 with a message when it could not be started.
int RunAndWait(const std::vector<std::string>& argv, const ChildOptions& options,
               std::string* error);

// The last stop signal (SIGINT, SIGTERM, SIGHUP) that came while a child
// ran; 0 if none came.
int StopSignalReceived();
