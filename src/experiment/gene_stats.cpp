#include "experiment/gene_stats.h"

#include <array>
#include <charconv>
#include <cmath>

#include "sim/world.h"

namespace {

// The CSV's order of diets: as the statistics file's columns.
constexpr int kCsvDietOrder[4] = {kHerbivore, kCarnivore, kOmnivore, kAbnormal};

// Exact integer sums per diet of the stored gene fields (gene value - 1),
// turned into means once at the end, so the figures do not depend on the
// order the bugs are added in.  The census runs every tick and this may too,
// so a bug costs only a few adds: the sums are packed into 16- and 32-bit
// lanes of 64-bit words (at 4000 bugs no lane overflows: 4000 x 15 < 2^16,
// 4000 x 49 < 2^32), seven sums a bug instead of sixteen, the first four
// spread by one multiply and the squares read from a table.  The derived quantities are linear in
// one gene each (Speed = 2 SPD + 4, VisionRange = 32 VIS + 128, MaxEnergy = 800 CON + 8200,
// Maturation = 91 maturation gene + 728), so their means follow from the genes' means.
struct DietSums {
  uint64_t count = 0;
  uint64_t genesLow = 0;     // 16-bit lanes: STR, CON, DEX, INT
  uint64_t genesHigh = 0;    // 16-bit lanes: SPD, VIS, males, maturation gene
  uint64_t squares[3] = {};  // 32-bit lanes: STR CON, DEX INT, SPD VIS
  int64_t age = 0;
};

// The four 3-bit fields of bits 11..0 (STR, CON, DEX, INT) moved into the
// four 16-bit lanes by one multiply: field i is shifted by 13 i, and the
// copies never meet (12 bits apart by 13), so nothing carries into a lane.
constexpr uint64_t SpreadToLanes16(uint64_t genes) {
  constexpr uint64_t kShifts = 1 | 1ull << 13 | 1ull << 26 | 1ull << 39;
  return ((genes & 0xFFF) * kShifts) & 0x0007000700070007ull;
}
static_assert(SpreadToLanes16(1 | 2 << 3 | 5 << 6 | 7 << 9) ==
              (1 | 2ull << 16 | 5ull << 32 | 7ull << 48));

// Squares of two 3-bit fields a | b << 3, in the two 32-bit lanes.
constexpr auto kPairSquares = [] {
  std::array<uint64_t, 64> table{};
  for (uint64_t i = 0; i < 64; ++i) table[i] = (i & 7) * (i & 7) | ((i >> 3) * (i >> 3)) << 32;
  return table;
}();

// SPD, VIS and the gender bit from index SPD | male << 3 | VIS << 4, in
// lanes 0, 1 and 2.
constexpr auto kHighLanes = [] {
  std::array<uint64_t, 128> table{};
  for (uint64_t i = 0; i < 128; ++i) table[i] = (i & 7) | (i >> 4) << 16 | ((i >> 3) & 1) << 32;
  return table;
}();

uint32_t Lane16(uint64_t word, int lane) {
  return static_cast<uint32_t>((word >> (16 * lane)) & 0xFFFF);
}
uint64_t Lane32(uint64_t word, int lane) {
  return (word >> (32 * lane)) & 0xFFFFFFFF;
}

// ",12.3456": a figure (never negative) with four decimals, rounded halves
// to even; through whole ten-thousandths, which is several times faster than
// a general floating-point formatter, and the figures are written every tick.
void AppendNumber(std::string& line, double value) {
  const auto units = static_cast<uint64_t>(std::nearbyint(value * 10000));
  char buffer[32];
  buffer[0] = ',';
  char* end = std::to_chars(buffer + 1, buffer + sizeof buffer - 6, units / 10000).ptr;
  const auto fraction = static_cast<unsigned>(units % 10000);
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 1000);
  *end++ = static_cast<char>('0' + fraction / 100 % 10);
  *end++ = static_cast<char>('0' + fraction / 10 % 10);
  *end++ = static_cast<char>('0' + fraction % 10);
  line.append(buffer, end);
}

}  // namespace

const char* DietName(int diet) {
  static const char* const kNames[4] = {"abnormal", "herbivore", "carnivore", "omnivore"};
  return kNames[diet & 3];
}

void CountGeneStats(const World& world, DietGeneStats out[4]) {
  static_assert(kMaxBugs * 15 < 1 << 16 && kMaxBugs * 49ull < 1ull << 32,
                "lanes must not overflow");
  DietSums sums[4];
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    const BugExtRec& e = world.BugExt[n];
    const uint64_t g = e.genes, v = e.visGene & 7, t = e.traits;
    DietSums& s = sums[(t >> 6) & 3];
    ++s.count;
    s.genesLow += SpreadToLanes16(g);
    const uint64_t high = g >> 12 | v << 4;  // SPD, the gender bit, VIS
    s.genesHigh += kHighLanes[high] | (t >> 12) << 48;
    s.squares[0] += kPairSquares[g & 63];
    s.squares[1] += kPairSquares[(g >> 6) & 63];
    s.squares[2] += kPairSquares[(high & 7) | (high >> 4) << 3];
    s.age += world.Bugs[n].age;
  }
  for (int d = 0; d < 4; ++d) {
    const DietSums& s = sums[d];
    DietGeneStats& o = out[d];
    o = DietGeneStats{};
    o.count = static_cast<int>(s.count);
    if (s.count == 0) continue;
    const double n = static_cast<double>(s.count);
    const uint64_t gene[6] = {Lane16(s.genesLow, 0),  Lane16(s.genesLow, 1),
                              Lane16(s.genesLow, 2),  Lane16(s.genesLow, 3),
                              Lane16(s.genesHigh, 0), Lane16(s.genesHigh, 1)};
    for (int k = 0; k < 6; ++k) {
      o.geneMean[k] = static_cast<double>(gene[k]) / n + 1;
      // n * sum(x^2) - sum(x)^2 is exact in integers and never negative.
      const uint64_t squares = Lane32(s.squares[k / 2], k % 2);
      const uint64_t spread = s.count * squares - gene[k] * gene[k];
      o.geneSd[k] = std::sqrt(static_cast<double>(spread)) / n;
    }
    o.maleShare = Lane16(s.genesHigh, 2) / n;
    o.speedMean = 2 * o.geneMean[4] + 4;
    o.visionRangeMean = 32 * o.geneMean[5] + 128;
    o.maxEnergyMean = 800 * o.geneMean[1] + 8200;
    o.maturationMean = 91 * (Lane16(s.genesHigh, 3) / n) + 728;
    o.ageMean = static_cast<double>(s.age) / n;
  }
}

std::string GenesCsvHeader() {
  std::string header = "tick,diet,count";
  for (const char* gene : {"str", "con", "dex", "int", "spd", "vis"}) {
    header += std::string(",") + gene + "_mean," + gene + "_sd";
  }
  return header +
         ",male_share,speed_mean,vision_range_mean,max_energy_mean,maturation_mean,age_mean,births,"
         "deaths\n";
}

std::string GenesCsvLines(int64_t tick, const DietGeneStats stats[4]) {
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
    line += "," + std::to_string(s.births) + "," + std::to_string(s.deaths);
    lines += line + "\n";
  }
  return lines;
}
