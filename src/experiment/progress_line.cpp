/*
 * Formats a status line and redraws it in place by returning terminal text for the caller to
 * write. ProgressUpdate keeps the clock, the last tick count and the smoothed speed in the
 * caller's ProgressLine and has ProgressText word the line; ProgressClear uses the same state to
 * erase only a line that was drawn.
 */
#include "experiment/progress_line.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kRedrawSeconds = 0.25;

// Rounds to whole seconds before splitting, so 59.6 gives 1:00 and 3661 gives 1:01:01.
std::string Duration(double seconds) {
  const long s = std::lround(seconds);
  char buffer[32];
  if (s >= 3600) {
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", s / 60, s % 60);
  }
  return buffer;
}

}  // namespace

std::string ProgressText(uint64_t ticksDone, uint64_t ticksPlanned, double ticksPerSecond,
                         int population) {
  std::string text = "tick " + std::to_string(ticksDone) + "/" + std::to_string(ticksPlanned);
  if (ticksPlanned > 0) {
    text += " (" + std::to_string(ticksDone * 100 / ticksPlanned) + "%)";
  }
  if (ticksPerSecond > 0) text += "  " + std::to_string(std::lround(ticksPerSecond)) + " ticks/s";
  text += "  population " + std::to_string(population);
  // The counts are unsigned, so the second test keeps the subtraction from wrapping when more
  // ticks ran than planned.
  if (ticksPerSecond > 0 && ticksPlanned >= ticksDone) {
    text +=
        "  " + Duration(static_cast<double>(ticksPlanned - ticksDone) / ticksPerSecond) + " left";
  }
  return text;
}

std::string ProgressUpdate(ProgressLine& line, double nowSeconds, uint64_t ticksDone,
                           uint64_t ticksPlanned, int population) {
  if (!line.on) return {};
  if (line.lastDrawSeconds < 0) {
    // The first call only starts the clock.
    line.lastDrawSeconds = nowSeconds;
    line.ticksAtLastDraw = ticksDone;
    return {};
  }
  const double elapsed = nowSeconds - line.lastDrawSeconds;
  if (elapsed < kRedrawSeconds) return {};
  // The early return above leaves at least 0.25 seconds here, so the division is never by zero;
  // 5000 ticks in that time give 20000 a second.
  const double rate = static_cast<double>(ticksDone - line.ticksAtLastDraw) / elapsed;
  // A smoothed speed, so the time left does not jump about.
  line.ticksPerSecond = line.ticksPerSecond > 0 ? 0.7 * line.ticksPerSecond + 0.3 * rate : rate;
  line.lastDrawSeconds = nowSeconds;
  line.ticksAtLastDraw = ticksDone;
  line.drawn = true;
  // Carriage return, the text, and the rest of the old line erased.
  return "\r" + ProgressText(ticksDone, ticksPlanned, line.ticksPerSecond, population) + "\033[K";
}

std::string ProgressClear(ProgressLine& line) {
  if (!line.drawn) return {};
  line.drawn = false;
  return "\r\033[K";
}
