#include "gather_tables.h"

#include "experiment/settings.h"

namespace {

using Json = nlohmann::json;

// These names serve both as keys in the summary and as parts of the column names, such as
// herbivore_final. Header and rows loop over the same arrays, so they stay in step.
const char* const kGroups[] = {"total", "herbivore", "carnivore", "omnivore", "abnormal"};
const char* const kFigures[] = {
    "final", "least", "greatest", "mean", "first_extinct_tick", "extinctions", "recoveries"};

// A figure as the summary wrote it; null (never extinct) and absent are empty.
std::string Cell(const Json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// A missing name yields a static null, so the reference outlives the call and lookups can be
// nested: a figure of an absent group is simply null.
const Json& Field(const Json& object, const char* name) {
  static const Json kNull;
  return object.is_object() && object.contains(name) ? object.at(name) : kNull;
}

// A CSV field of free text: a reason may hold commas and quotes (larvium's
// own error line), so it is quoted and each quote inside doubled.
std::string CsvQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A setting's effective value as the run's summary gives it, else as the plan
// set it (a summary written before the summary listed every setting).
std::string SettingCell(const SweepRun& run, const Json& summary, const std::string& name) {
  const Json& value = Field(Field(summary, "settings"), name.c_str());
  if (!value.is_null()) return Cell(value);
  for (const auto& [planned, text] : run.settings) {
    if (planned == name) return text;
  }
  return "";
}

}  // namespace

std::string SummaryCsv(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes) {
  // Every setting, not only the swept ones: a maximum lifespan moves with its
  // minimum, and a row is read on its own.
  std::string text = "id,seed";
  for (const SettingInfo& s : AllSettings()) text += "," + s.name;
  text += ",ticks_requested,ticks_run,final_tick,ended";
  for (const char* group : kGroups) {
    for (const char* figure : kFigures) text += std::string(",") + group + "_" + figure;
  }
  text += ",wall_seconds,ticks_per_second\n";
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    if (outcomes[i].status != RunStatus::kFinished) continue;
    const SweepRun& run = plan.runs[i];
    const Json& summary = outcomes[i].summary;
    text += run.id + "," + std::to_string(run.seed);
    for (const SettingInfo& s : AllSettings()) text += "," + SettingCell(run, summary, s.name);
    text += "," + Cell(Field(summary, "ticks_requested")) + "," +
            Cell(Field(summary, "ticks_run")) + "," + Cell(Field(summary, "final_tick")) + "," +
            Cell(Field(summary, "ended"));
    const Json& populations = Field(summary, "populations");
    for (const char* group : kGroups) {
      for (const char* figure : kFigures)
        text += "," + Cell(Field(Field(populations, group), figure));
    }
    text += "," + Cell(Field(summary, "wall_seconds")) + "," +
            Cell(Field(summary, "ticks_per_second")) + "\n";
  }
  return text;
}

std::string UnfinishedCsv(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes) {
  std::string text = "id,seed,status,exit_code,reason\n";
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    const RunOutcome& o = outcomes[i];
    if (o.status == RunStatus::kFinished) continue;
    bool failed = o.status == RunStatus::kFailed;
    text += plan.runs[i].id + "," + std::to_string(plan.runs[i].seed) + "," +
            (failed ? "failed," + std::to_string(o.exitCode) : std::string("missing,")) + "," +
            CsvQuoted(o.why) + "\n";
  }
  return text;
}
