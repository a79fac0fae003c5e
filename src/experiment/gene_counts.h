// The --gene-counts file: how each gene is distributed in each diet, in long
// form: "tick,diet,gene,value,count" for every value a gene can take (the six
// genes 1..8, the hunger and maturation genes 0..15), zeros included, so the
// counts of a gene over its values sum to the diet's count.
#pragma once

#include <cstdint>
#include <string>

#include "sim/world.h"

constexpr int kCountedGenes = 8;  // str, con, dex, int, spd, vis, hunger, maturation
constexpr int kGeneValueSlots = 16;

struct GeneCounts {
  // By Diet code, gene, stored value (gene value - 1 for the six, the gene
  // itself for hunger and maturation).
  uint32_t count[4][kCountedGenes][kGeneValueSlots] = {};
  uint32_t members[4] = {};
};

void CountGenes(const World& world, GeneCounts* out);

std::string GeneCountsCsvHeader();
std::string GeneCountsCsvLines(int64_t tick, const GeneCounts& counts);
