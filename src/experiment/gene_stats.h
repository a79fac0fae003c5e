// Gene statistics of the live bugs by diet: the --genes CSV, one line per
// diet per sample, in long form.
#pragma once

#include <cstdint>
#include <string>

#include "sim/world.h"

struct DietGeneStats {
  int count = 0;
  double geneMean[6] = {}, geneSd[6] = {};  // STR, CON, DEX, INT, SPD, VIS
  double maleShare = 0;
  double speedMean = 0, visionRangeMean = 0, maxEnergyMean = 0, maturationMean = 0, ageMean = 0;
  // Not counted from the table: the hatches and deaths since the previous
  // line, which the caller fills in.
  uint32_t births = 0, deaths = 0;
};

// Over the live bugs of the table, by Diet code.  The standard deviation is
// the population's (divided by the count): the live bugs are all the bugs.
void CountGeneStats(const World& world, DietGeneStats out[4]);

// The CSV header line and the four lines of one sample, each ending in "\n";
// the diets in the order herbivore, carnivore, omnivore, abnormal.  A diet
// with no members has its count 0 and empty fields.
std::string GenesCsvHeader();
std::string GenesCsvLines(int64_t tick, const DietGeneStats stats[4]);

// The diet names of the CSV files and the summary, by Diet code.
const char* DietName(int diet);
