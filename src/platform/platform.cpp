#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {
Platform* gActive = nullptr;
constexpr uint32_t kFreeMemoryCap = 99999999u;
}  // namespace

Platform::Platform() { mouse.Reset(); }

Platform& Plat() { return *gActive; }
void InstallPlatform(Platform* platform) { gActive = platform; }
bool PlatformInstalled() { return gActive != nullptr; }

int Platform::WaitForTickOrInput(uint8_t /*reference*/, int stepMs) {
  if (stepMs > 0) DelayMs(stepMs);
  return 1;
}

[[noreturn]] void ExitProgram(int code) { throw ProgramExit{code}; }

void SoundOnHz(int hz) {
  // The speaker cannot make tones of 18 Hz and below; such requests are ignored.
  if (hz <= 18) return;
  Plat().SoundOn(hz);
}

void SoundOffNow() { Plat().SoundOff(); }

void Beep() {
  SoundOnHz(1000);
  Plat().DelayMs(10);
  SoundOnHz(500);
  Plat().DelayMs(10);
  SoundOffNow();
}

uint32_t Platform::FreeMemoryTotal() {
  // MemAvailable, in bytes.  The program never needs more than a megabyte, so
  // the figure is capped at 99,999,999 bytes: "at least this much" (the
  // free-memory box caps it further, to what its field holds).
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t kb = 0;
  std::string unit;
  while (meminfo >> key >> kb >> unit) {
    if (key == "MemAvailable:") {
      uint64_t bytes = kb * 1024;
      return bytes > kFreeMemoryCap ? kFreeMemoryCap : static_cast<uint32_t>(bytes);
    }
  }
  return kFreeMemoryCap;
}

uint32_t Platform::LargestFreeBlock() { return FreeMemoryTotal(); }

DateOfDay Platform::CurrentDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

TimeOfDay Platform::CurrentTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

uint64_t Platform::RealTimeMs() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint64_t Platform::TimeSeed() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
