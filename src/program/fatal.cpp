#include "program/fatal.h"

#include "platform/platform.h"

const char* const kBannerLine = "Larvium v1.13\xC3\x9F (c) 2026 The Larvium Team";
const char* const kVersionText = "1.13";

namespace {
constexpr int32_t kMaxBlockBytes = 65535;
std::string Decimal(int64_t v) {
  return std::to_string(v);
}
}  // namespace

[[noreturn]] void FatalError(const std::string& message) {
  Platform& p = Plat();
  p.CloseDisplay();    // the 80x25 text mode, without closing the library
  p.EndConsoleLine();  // the banner starts a line, not after "Loading..."
  p.ErrorWrite(std::string(kBannerLine) + "\n\n" + message + "\n\n");
  ExitProgram(1);
}

void GetMemChecked(std::vector<uint8_t>& block, int32_t size) {
  uint32_t largest = Plat().LargestFreeBlock();
  // One block holds at most 65535 bytes: a larger request can never be had,
  // rather than being cut down to a smaller block than its user will fill.
  if (size < 0 || size > kMaxBlockBytes || static_cast<uint32_t>(size) > largest) {
    FatalError("Insufficient memory (" + Decimal(size) + "/" + Decimal(largest) +
               "). MemFree: " + Decimal(Plat().FreeMemoryTotal()));
  }
  block.assign(static_cast<size_t>(size), 0);
}
