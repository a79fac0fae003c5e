#include "experiment/gene_stats.h"

#include <cmath>
#include <cstdio>

#include "sim/world.h"

namespace {

// The CSV's order of diets: as the statistics file's columns.
constexpr int kCsvDietOrder[4] = {kHerbivore, kCarnivore, kOmnivore, kAbnormal};

// Exact integer sums per diet, turned into means once at the end, so the
// figures do not depend on the order the bugs are added in.
struct DietSums {
  int64_t count = 0;
  int64_t gene[6] = {}, geneSquared[6] = {};
  int64_t males = 0, speed = 0, visionRange = 0, maxEnergy = 0, maturation = 0, age = 0;
};

void AppendNumber(std::string& line, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, ",%.4f", value);
  line += buffer;
}

}  // namespace

const char* DietName(int diet) {
  static const char* const kNames[4] = {"abnormal", "herbivore", "carnivore", "omnivore"};
  return kNames[diet & 3];
}

void CountGeneStats(DietGeneStats out[4]) {
  DietSums sums[4];
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (Sim.Bugs[n].hp == 0) continue;
    DietSums& s = sums[DietOf(n)];
    const int genes[6] = {GeneSTR(n), GeneCON(n), GeneDEX(n), GeneINT(n), GeneSPD(n), GeneVIS(n)};
    ++s.count;
    for (int g = 0; g < 6; ++g) {
      s.gene[g] += genes[g];
      s.geneSquared[g] += genes[g] * genes[g];
    }
    s.males += GenderOf(n);
    s.speed += Speed(n);
    s.visionRange += VisionRange(n);
    s.maxEnergy += MaxEnergy(n);
    s.maturation += Maturation(n);
    s.age += Sim.Bugs[n].age;
  }
  for (int d = 0; d < 4; ++d) {
    const DietSums& s = sums[d];
    DietGeneStats& o = out[d];
    o = DietGeneStats{};
    o.count = static_cast<int>(s.count);
    if (s.count == 0) continue;
    const double n = static_cast<double>(s.count);
    for (int g = 0; g < 6; ++g) {
      o.geneMean[g] = static_cast<double>(s.gene[g]) / n;
      // n * sum(x^2) - sum(x)^2 is exact in integers and never negative.
      const double spread = static_cast<double>(s.count * s.geneSquared[g] - s.gene[g] * s.gene[g]);
      o.geneSd[g] = std::sqrt(spread) / n;
    }
    o.maleShare = static_cast<double>(s.males) / n;
    o.speedMean = static_cast<double>(s.speed) / n;
    o.visionRangeMean = static_cast<double>(s.visionRange) / n;
    o.maxEnergyMean = static_cast<double>(s.maxEnergy) / n;
    o.maturationMean = static_cast<double>(s.maturation) / n;
    o.ageMean = static_cast<double>(s.age) / n;
  }
}

std::string GenesCsvHeader() {
  std::string header = "tick,diet,count";
  for (const char* gene : {"str", "con", "dex", "int", "spd", "vis"}) {
    header += std::string(",") + gene + "_mean," + gene + "_sd";
  }
  return header +
         ",male_share,speed_mean,vision_range_mean,max_energy_mean,maturation_mean,age_mean\n";
}

std::string GenesCsvLines(int32_t tick, const DietGeneStats stats[4]) {
  std::string lines;
  for (int diet : kCsvDietOrder) {
    const DietGeneStats& s = stats[diet];
    std::string line = std::to_string(tick) + "," + DietName(diet) + "," + std::to_string(s.count);
    if (s.count == 0) {
      line += std::string(6 * 2 + 6, ',');
    } else {
      for (int g = 0; g < 6; ++g) {
        AppendNumber(line, s.geneMean[g]);
        AppendNumber(line, s.geneSd[g]);
      }
      for (double v : {s.maleShare, s.speedMean, s.visionRangeMean, s.maxEnergyMean,
                       s.maturationMean, s.ageMean}) {
        AppendNumber(line, v);
      }
    }
    lines += line + "\n";
  }
  return lines;
}
