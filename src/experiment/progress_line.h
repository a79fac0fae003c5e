// The progress line of a long headless run on a terminal: the tick of the
// total, the speed, the population and the time left, redrawn in place a few
// times a second.
#pragma once

#include <cstdint>
#include <string>

// "tick 12000/200000 (6%)  20512 ticks/s  population 3998  0:09 left"; the
// time left only once a speed is known.
std::string ProgressText(uint64_t ticksDone, uint64_t ticksPlanned, double ticksPerSecond,
                         int population);

struct ProgressLine {
  bool on = false;
  double lastDrawSeconds = -1;
  uint64_t ticksAtLastDraw = 0;
  double ticksPerSecond = 0;
  bool drawn = false;
};

// Redraws the line when a quarter of a second has passed since the last time.
// Returns the text to write (empty: nothing to write now).
std::string ProgressUpdate(ProgressLine& line, double nowSeconds, uint64_t ticksDone,
                           uint64_t ticksPlanned, int population);
// The text that clears the line once the run is done (empty if none was drawn).
std::string ProgressClear(ProgressLine& line);
