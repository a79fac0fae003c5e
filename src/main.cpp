// Larvium's entry point: the command line, the backend, then one run.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/resources.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/quit_signals.h"
#include "shell/options.h"
#include "shell/session.h"
#ifdef LARVIUM_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace {

// The folder of the running program, where the build puts the data files.
std::string ExecutableDirectory(const char* argv0) {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0);
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  ReserveStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "larvium: %s\n", parsed.error.c_str());
    return 2;
  }
  const CommandLine& line = parsed.line;
  if (line.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  for (const std::string& warning : line.warnings) {
    std::fprintf(stderr, "larvium: %s\n", warning.c_str());
  }

  const std::string programDir = ExecutableDirectory(argv[0]);
  SetExecutableDirectory(programDir);
  // Relative to the program, so an installed tree still works when moved.
  SetInstalledDataDirectory(programDir + "/" + LARVIUM_DATA_FROM_PROGRAM);
  InstallQuitSignals();

  if (line.headless) {
    HeadlessPlatform platform;
    platform.passConsoleThrough = true;
    // The machine's own clock for the seed and the texts of the day; only the
    // clock that paces the simulation is virtual.
    platform.seed = platform.Platform::TimeSeed();
    platform.date = platform.Platform::CurrentDate();
    platform.time = platform.Platform::CurrentTime();
    return RunLarvium(line, platform);
  }
#ifdef LARVIUM_HAVE_SDL
  SdlOptions options;
  options.scale = line.scale;
  options.fullscreen = line.fullscreen;
  options.square = line.square;
  options.nosound = line.noSound;
  std::unique_ptr<SdlPlatform> platform = CreateSdlPlatform(options);
  if (!platform) {
    std::fputs("larvium: the window system cannot be used (try --headless)\n", stderr);
    return 1;
  }
  return RunLarvium(line, *platform);
#else
  std::fputs("larvium: this build has no window; run it with --headless --ticks N\n", stderr);
  return 2;
#endif
}
