// The census state: counts by eating style, the highest population, the
// lifespan limits that crowding sets, the values the statistics panel last
// drew, and the two population histories of the Watch-mode graphs.  All of it
// is saved with the simulation, and part of the World.
#pragma once

#include <cstdint>

constexpr int kHistorySeries = 5;  // Abnormal, Herbivore, Carnivore, Omnivore, total
constexpr int kHistorySamples = 256;

// ShownCounts entries, in the order of the saved file.
enum ShownIndex { kShownTotal = 0, kShownMax, kShownCarn, kShownHerb, kShownOmni, kShownAbno };

struct CensusState {
  int16_t Population = 0;
  int16_t PopMax = 0;
  int16_t PopCarn = 0;
  int16_t PopHerb = 0;
  int16_t PopOmni = 0;
  int16_t PopAbno = 0;
  int32_t LifespanLimit[4] = {30720, 30720, 30720, 30720};  // by Diet code
  int16_t ShownCounts[6] = {-1, -1, -1, -1, -1, -1};
  uint32_t LastCensusTick = 0;
  uint16_t PopHistoryLog[kHistorySeries][kHistorySamples] = {};
  uint16_t PopHistoryLinear[kHistorySeries][kHistorySamples] = {};
};
