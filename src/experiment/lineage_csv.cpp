/*
 * Formats one bug's lineage entry and genes as a CSV line whose fields must stay in step with the
 * header's columns. Everything is read from the slot at the time of the call, so a dead bug's line
 * has to be made before its slot is reused.
 */
#include "experiment/lineage_csv.h"

#include "experiment/gene_stats.h"
#include "sim/world.h"

namespace {

// Ends with the comma, so the next field can follow directly.
void AppendNumber(std::string& line, uint64_t value) {
  line += std::to_string(value);
  line += ',';
}

}  // namespace

const char* DeathCauseName(DeathCause cause) {
  static const char* const kNames[kDeathCauses] = {"wounds", "starvation", "old-age", "evicted"};
  return kNames[static_cast<int>(cause) % kDeathCauses];
}

std::string LineageCsvHeader() {
  return "id,ancestor_list,origin_time,destruction_time,mother,father,diet,gender,str,con,dex,"
         "int,spd,vis,hunger,maturation,colour,generation,cause\n";
}

std::string LineageCsvLine(const World& world, int n, std::optional<uint32_t> destruction,
                           DeathCause cause) {
  const LineageEntry& e = world.Lineage.bug[n];
  // One unknown parent is enough to make a root; the other one is then not written either.
  const bool root = e.mother == kNoParent || e.father == kNoParent;
  std::string line;
  line.reserve(96);
  AppendNumber(line, e.id);
  // The list holds a comma, so it is quoted as CSV quotes a field.
  if (root) {
    line += "[NONE],";
  } else {
    line += "\"[" + std::to_string(e.mother) + "," + std::to_string(e.father) + "]\",";
  }
  AppendNumber(line, e.origin);
  // Left empty for a living bug; ResumedLength relies on that to drop such lines.
  if (destruction) line += std::to_string(*destruction);
  line += ',';
  if (!root) {
    AppendNumber(line, e.mother);
    AppendNumber(line, e.father);
  } else {
    line += ",,";
  }
  // DietName brings no comma, so the gender text carries one on each side.
  line += DietName(DietOf(world, n));
  line += GenderOf(world, n) ? ",male," : ",female,";
  for (int gene : {GeneSTR(world, n), GeneCON(world, n), GeneDEX(world, n), GeneINT(world, n),
                   GeneSPD(world, n), GeneVIS(world, n), HungerGeneOf(world, n),
                   MaturationGeneOf(world, n), ColourCodeOf(world, n)}) {
    AppendNumber(line, static_cast<uint64_t>(gene));
  }
  AppendNumber(line, e.generation);
  // The cause is ignored without a destruction tick.
  line += destruction ? DeathCauseName(cause) : "alive";
  line += '\n';
  return line;
}
