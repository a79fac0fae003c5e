#include "platform/sdl/alsa_reports.h"

#include <dlfcn.h>

namespace {

// The library's own handler type (alsa/error.h), declared here so that the
// program needs neither its headers nor a link to it: without ALSA, SDL uses
// another sound system or none, and this does nothing.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void Unreported(const char*, int, const char*, int, const char*, ...) {}

SetHandler SetHandlerFunction() {
  static SetHandler set = [] {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return SetHandler{nullptr};
    return reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
  }();
  return set;
}

}  // namespace

void SetAlsaReportsQuiet(bool quiet) {
  if (SetHandler set = SetHandlerFunction()) set(quiet ? &Unreported : nullptr);
}
