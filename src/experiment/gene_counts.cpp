/*
 * Tallies how many living bugs of each diet carry each value of each gene, then prints the tallies
 * as CSV rows. Both halves share the gene index, 0 to 7, which picks the counter, the name and the
 * value range, so they must change together.
 */
#include "experiment/gene_counts.h"

#include <charconv>

#include "experiment/gene_stats.h"
#include "sim/world.h"

namespace {

constexpr int kCsvDietOrder[4] = {kHerbivore, kCarnivore, kOmnivore, kAbnormal};
constexpr const char* kGeneNames[kCountedGenes] = {"str", "con", "dex",    "int",
                                                   "spd", "vis", "hunger", "maturation"};

void AppendUnsigned(std::string& text, uint64_t value) {
  // 24 characters are enough for the 20 digits of the largest 64-bit number, so the conversion
  // cannot fail.
  char buffer[24];
  text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

void CountGenes(const World& world, GeneCounts* out) {
  *out = GeneCounts{};
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    const BugExtRec& e = world.BugExt[n];
    const unsigned g = e.genes, t = e.traits;
    const int diet = (t >> 6) & 3;
    auto& c = out->count[diet];
    ++out->members[diet];
    // Three bits per gene, lowest first: genes of 21 (binary 010101) adds to c[0][5] and c[1][2].
    ++c[0][g & 7];
    ++c[1][(g >> 3) & 7];
    ++c[2][(g >> 6) & 7];
    ++c[3][(g >> 9) & 7];
    ++c[4][(g >> 12) & 7];
    ++c[5][e.visGene & 7];
    ++c[6][(t >> 8) & 15];
    ++c[7][(t >> 12) & 15];
  }
}

std::string GeneCountsCsvHeader() {
  return "tick,diet,gene,value,count\n";
}

std::string GeneCountsCsvLines(int64_t tick, const GeneCounts& counts) {
  std::string text;
  // Each diet has 6 * 8 + 2 * 16 = 80 rows, zero counts included, so every tick gives 320 rows.
  text.reserve(4 * 80 * 28);
  std::string head;
  AppendUnsigned(head, static_cast<uint64_t>(tick));
  head += ',';
  for (int diet : kCsvDietOrder) {
    for (int gene = 0; gene < kCountedGenes; ++gene) {
      const bool ownRange = gene >= 6;  // hunger and maturation: 0..15
      const int values = ownRange ? 16 : 8;
      for (int v = 0; v < values; ++v) {
        text += head;
        text += DietName(diet);
        text += ',';
        text += kGeneNames[gene];
        text += ',';
        // The first six genes are stored from 0 but printed from 1, so a stored 5 appears as 6.
        AppendUnsigned(text, static_cast<uint64_t>(ownRange ? v : v + 1));
        text += ',';
        AppendUnsigned(text, counts.count[diet][gene][v]);
        text += '\n';
      }
    }
  }
  return text;
}
