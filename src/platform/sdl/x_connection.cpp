#include "platform/sdl/x_connection.h"

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/platform.h"

#ifdef LARVIUM_HAVE_X11
#include <X11/Xlib.h>

namespace {

// The exit code once the last action has run.  A second break found while
// that action runs (a library touching the dead connection) must not run it
// again.
volatile std::sig_atomic_t gEnding = 0;
int gExitCode = 1;

int OnXConnectionLost(Display*) {
  if (gEnding == 0) {
    gEnding = 1;
    if (PlatformInstalled() && Plat().displayLost != nullptr) {
      try {
        gExitCode = Plat().displayLost();
      } catch (const ProgramExit& exit) {
        gExitCode = exit.code;  // its own message could not be written
      }
    }
  }
  // Nothing may run after this that could touch the dead connection again:
  // no exit handlers, no destructors.  The files written are flushed first.
  std::fflush(nullptr);
  ::_exit(gExitCode);
}

}  // namespace

void WatchXConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
  XSetIOErrorHandler(OnXConnectionLost);
}

#else

void WatchXConnection() {}

#endif
