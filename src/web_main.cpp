// Larvium's entry point in the WebAssembly builds: the page (LARVIUM_WEB_PAGE)
// and the headless program for node.
//
// Both run the same program on the same command line as the desktop build.
// What this build cannot do is refused up front with a one-line error and
// exit code 2: it has no PNG or chart writer, and under node no window.
#include <emscripten.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/resources.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "program/shell_state.h"
#include "shell/options.h"
#include "shell/session.h"
#include "sim/world.h"
#ifdef LARVIUM_WEB_PAGE
#include "platform/web/web_platform.h"
#endif

namespace {

// The option that asks for what this build cannot make, or "" for none.
std::string Unavailable(const CommandLine& line) {
  if (!line.screenshotPath.empty()) return "--screenshot";
  if (!line.plotPath.empty()) return "--plot";
  if (!line.genePlotPath.empty()) return "--gene-plot";
  return "";
}

#ifndef LARVIUM_WEB_PAGE
// Whether a standard stream is a terminal, as node sees it: the file system
// of this build takes every standard stream for one, so colours and the
// progress line would go into files and pipes.
EM_JS(int, larvium_node_isatty, (int fd), { return require('tty').isatty(fd) ? 1 : 0; });

// The folder of the running script, where the build puts the data files.
EM_JS(char*, larvium_script_folder, (), {
  var folder = typeof __dirname == 'string' ? __dirname : '.';
  var size = lengthBytesUTF8(folder) + 1;
  var text = _malloc(size);
  stringToUTF8(folder, text, size);
  return text;
});
#endif

int Run(int argc, char** argv) {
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
  const std::string unavailable = Unavailable(line);
  if (!unavailable.empty()) {
    std::fprintf(stderr, "larvium: %s is not available in the WebAssembly build (it writes PNG)\n",
                 unavailable.c_str());
    return 2;
  }
  for (const std::string& warning : line.warnings) {
    std::fprintf(stderr, "larvium: %s\n", warning.c_str());
  }

#ifdef LARVIUM_WEB_PAGE
  // The page puts the data files here and the saved world in the browser's
  // storage, mounted as the working folder.
  SetExecutableDirectory(kWebDataFolder);
  if (line.headless) {
    std::fputs("larvium: the page runs in its canvas; run --headless under node\n", stderr);
    return 2;
  }
  WebPlatform platform;
  const int code = RunLarvium(line, platform);
  platform.ProgramEnded(code);
  return code;
#else
  char* folder = larvium_script_folder();
  SetExecutableDirectory(folder);
  std::free(folder);
  if (!line.headless) {
    std::fputs("larvium: under node this build runs only with --headless\n", stderr);
    return 2;
  }
  HeadlessPlatform platform;
  platform.passConsoleThrough = true;
  platform.seed = platform.Platform::TimeSeed();
  platform.date = platform.Platform::CurrentDate();
  platform.time = platform.Platform::CurrentTime();
  return RunLarvium(line, platform);
#endif
}

}  // namespace

#ifndef LARVIUM_WEB_PAGE
extern "C" int isatty(int fd) {
  return larvium_node_isatty(fd);
}

// The host's files under node cannot be polled; a read of them waits by
// itself, so every stream counts as ready (the console's key read polls
// standard input before it reads, to look at quit signals, which node's
// build has none of).
extern "C" int poll(struct pollfd* fds, nfds_t count, int /*timeoutMs*/) {
  for (nfds_t i = 0; i < count; ++i) fds[i].revents = fds[i].events & (POLLIN | POLLOUT);
  return static_cast<int>(count);
}
#endif

#ifdef LARVIUM_WEB_PAGE
// The page's test hook: the tick count of the world that runs.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t larvium_tick_count() {
  return ProgramWorld().TickCount;
}
#endif

int main(int argc, char** argv) {
  const int code = Run(argc, argv);
  std::fflush(stdout);
  std::fflush(stderr);
#ifndef LARVIUM_WEB_PAGE
  // Node would otherwise wait for callbacks that never come.  The page stays
  // as the program left it (it said it ended), with nothing left to run.
  emscripten_force_exit(code);
#endif
  return code;
}
