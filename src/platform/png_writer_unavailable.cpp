// The PNG writer of a build without libpng (the WebAssembly one): every write
// fails with a reason, so an option that asks for a PNG says why there is none.
#include "platform/png_writer.h"

namespace {
constexpr const char* kNoPng = "this build cannot write PNG files";
}  // namespace

bool WriteIndexedPng(const std::string&, const uint8_t*, int, int, const uint8_t*,
                     std::string* error) {
  *error = kNoPng;
  return false;
}

bool WriteRgbPng(const std::string&, const std::vector<uint8_t>&, int, int, std::string* error) {
  *error = kNoPng;
  return false;
}
