/*
 * Builds the summary by filling one insertion-ordered JSON object, so the text lists its keys in
 * the order the code assigns them. Run facts are copied from the input, settings go through the
 * shown-value conversion, and one helper turns each census series into its own object. Missing
 * data takes two forms: a null value under a key that stays, or a key left out.
 */
#include "experiment/run_summary.h"

#include <nlohmann/json.hpp>

#include "experiment/gene_stats.h"
#include "experiment/lineage_csv.h"
#include "experiment/settings.h"

namespace {

using nlohmann::ordered_json;

// Indexed like record.series, so a name's position must match its series there.
constexpr const char* kSeriesNames[kRecordSeriesCount] = {"total", "herbivore", "carnivore",
                                                          "omnivore", "abnormal"};

ordered_json SeriesJson(const PopulationRecord& record, int s) {
  const SeriesRecord& r = record.series[s];
  ordered_json j;
  // The keys stay, as null, because without samples the mean would divide by zero.
  if (record.samples == 0) {
    // No tick ran: the census saw nothing.
    for (const char* key : {"final", "least", "greatest", "mean", "first_extinct_tick"}) {
      j[key] = nullptr;
    }
  } else {
    j["final"] = r.final;
    j["least"] = r.least;
    j["greatest"] = r.greatest;
    // Dividing as doubles keeps the fraction: a sum of 7 over 2 samples gives 3.5, not 3.
    j["mean"] = static_cast<double>(r.sum) / static_cast<double>(record.samples);
    j["first_extinct_tick"] = r.firstExtinctTick ? ordered_json(*r.firstExtinctTick) : nullptr;
  }
  j["extinctions"] = r.extinctions;
  j["recoveries"] = r.recoveries;
  return j;
}

}  // namespace

std::string RunSummaryJson(const RunSummaryInput& input) {
  ordered_json j;
  j["program"] = "larvium";
  j["version"] = "1.13";
  j["seed"] = input.seed;
  ordered_json settings = ordered_json::object();
  for (const SettingInfo& s : AllSettings()) settings[s.name] = SettingShown(input.config, s);
  j["settings"] = settings;
  j["ticks_requested"] =
      input.ticksRequested ? ordered_json(*input.ticksRequested) : ordered_json(nullptr);
  j["ticks_run"] = input.ticksRun;
  j["final_tick"] = input.finalTick;
  j["ended"] = input.ending.ended;
  if (!input.ending.signal.empty()) j["signal"] = input.ending.signal;
  j["wall_seconds"] = input.wallSeconds;
  // A wall time of zero gives a speed of 0.0 instead of a division by zero.
  j["ticks_per_second"] =
      input.wallSeconds > 0 ? static_cast<double>(input.ticksRun) / input.wallSeconds : 0.0;
  ordered_json populations = ordered_json::object();
  static const PopulationRecord kEmpty;
  const PopulationRecord& record = input.record ? *input.record : kEmpty;
  for (int s = 0; s < kRecordSeriesCount; ++s) populations[kSeriesNames[s]] = SeriesJson(record, s);
  j["populations"] = populations;
  // Without a ledger the "lives" key is absent, not null.
  if (input.lives) {
    // By diet in the statistics file's order.
    ordered_json lives = ordered_json::object();
    for (int diet : {kHerbivore, kCarnivore, kOmnivore, kAbnormal}) {
      ordered_json deaths = ordered_json::object();
      uint64_t all = 0;
      // Relies on the causes being numbered from 0 without gaps; "all" sums the same counts, so it
      // agrees with them.
      for (int c = 0; c < kDeathCauses; ++c) {
        deaths[DeathCauseName(static_cast<DeathCause>(c))] = input.lives->deaths[diet][c];
        all += input.lives->deaths[diet][c];
      }
      deaths["all"] = all;
      lives[DietName(diet)] = {{"births", input.lives->births[diet]}, {"deaths", deaths}};
    }
    j["lives"] = lives;
  }
  return j.dump(2) + "\n";
}
