/*
 * Turns the CSV files that finished runs left in their folders into tables and a chart covering
 * the whole sweep. LongTable stacks the runs' own lines behind id, seed and settings;
 * ReplicatesCsv reduces each combination's runs to statistics by tick and diet; WriteGeneSheet
 * averages gene means across seeds and draws one block of panels per combination. The last two
 * group their runs with FinishedByCombination. Throughout, outcomes[i] describes plan.runs[i], so
 * both lists must keep the same order and length. A run that did not finish, or whose file cannot
 * be read, adds no lines.
 */
#include "gather_series.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "experiment/gene_plot.h"
#include "experiment/population_chart.h"
#include "sweep_files.h"

namespace {

using Json = nlohmann::json;

// Blank lines are dropped and a trailing carriage return is cut, so CRLF files give the same
// lines. Callers take element 0 as the header and loop from 1, which also copes with an empty
// result.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Splits at every comma and knows nothing of quotes. getline yields no empty field after a final
// comma, so that one is added by hand: "a,b," gives three fields, which matters to callers that
// check the field count.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// NaN and infinity become an empty cell, which is how the deviation of a single seed ends up blank
// in the replicates table.
std::string Number(double v) {
  if (!std::isfinite(v)) return "";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

// The run's part of a line of the long tables: id, seed, settings.
std::string RunColumns(const SweepRun& run, const RunOutcome& outcome,
                       const std::vector<std::string>& names) {
  std::string text = run.id + "," + std::to_string(run.seed);
  // The conditional yields a temporary Json, and binding it to a const reference keeps it alive
  // until the function returns.
  const Json& settings =
      outcome.summary.contains("settings") ? outcome.summary.at("settings") : Json::object();
  for (const std::string& name : names) {
    // The comma is written even when the run lacks the setting, so later columns stay aligned with
    // LongTable's header.
    text += ",";
    if (settings.contains(name)) text += settings.at(name).dump();
  }
  return text;
}

// One run's statistics by tick: population and the four diets.
std::map<long, std::array<double, 5>> ReadStats(const std::string& path) {
  std::map<long, std::array<double, 5>> out;
  std::string text;
  if (!ReadWholeFile(path, &text)) return out;
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Fields(lines[i]);
    // A short line, such as one cut off while being written, is skipped whole rather than read as
    // zeros. If a tick occurs twice, its later line wins.
    if (f.size() < 6) continue;
    std::array<double, 5> counts{};
    for (int k = 0; k < 5; ++k) counts[k] = std::strtod(f[k + 1].c_str(), nullptr);
    out[std::strtol(f[0].c_str(), nullptr, 10)] = counts;
  }
  return out;
}

// Each value brings its own leading comma, so a sweep without settings adds nothing. The values
// follow the order of plan.settings, because ExpandRuns builds them that way, and so match the
// header in ReplicatesCsv.
std::string CombinationSettings(const SweepRun& run) {
  std::string text;
  for (const auto& [name, value] : run.settings) text += "," + value;
  return text;
}

// The finished runs of each combination, in plan order.
std::map<int, std::vector<size_t>> FinishedByCombination(const SweepPlan& plan,
                                                         const std::vector<RunOutcome>& outcomes) {
  std::map<int, std::vector<size_t>> out;
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    // A combination gets an entry only with its first finished run, so no list is empty and
    // callers may use runs.front().
    if (outcomes[i].status == RunStatus::kFinished) out[plan.runs[i].combination].push_back(i);
  }
  return out;
}

}  // namespace

std::vector<std::string> EffectiveSettingNames(const std::vector<RunOutcome>& outcomes) {
  // The set drops duplicates and sorts the names; LongTable uses this one order for both its
  // header and each run's cells.
  std::set<std::string> names;
  for (const RunOutcome& o : outcomes) {
    if (o.status != RunStatus::kFinished || !o.summary.contains("settings")) continue;
    for (const auto& [name, value] : o.summary.at("settings").items()) names.insert(name);
  }
  return {names.begin(), names.end()};
}

std::string LongTable(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                      const std::string& file) {
  const std::vector<std::string> names = EffectiveSettingNames(outcomes);
  std::string header;
  std::string body;
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    if (outcomes[i].status != RunStatus::kFinished) continue;
    std::string text;
    if (!ReadWholeFile(RunFolder(plan, plan.runs[i]) + "/" + file, &text)) continue;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) continue;
    // The first readable file supplies the header for the whole table, so the runs' files must
    // share their columns. With one setting of 40, the line "100,7,4,2,1,0" of run c1-s3 becomes
    // "c1-s3,3,40,100,7,4,2,1,0".
    if (header.empty()) header = lines[0];
    const std::string prefix = RunColumns(plan.runs[i], outcomes[i], names);
    for (size_t k = 1; k < lines.size(); ++k) body += prefix + "," + lines[k] + "\n";
  }
  std::string head = "id,seed";
  for (const std::string& name : names) head += "," + name;
  if (header.empty())
    header =
        file == "stats.csv" ? "tick,population,herbivores,carnivores,omnivores,abnormal" : "tick";
  return head + "," + header + "\n" + body;
}

std::string ReplicatesCsv(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes) {
  // The order must match the columns ReadStats stores after the tick, since d indexes both.
  static const char* const kDiets[5] = {"total", "herbivore", "carnivore", "omnivore", "abnormal"};
  std::string text = "combination";
  for (const SweepSetting& s : plan.settings) text += "," + s.name;
  text += ",tick,diet,runs,mean,sd,least,greatest\n";
  for (const auto& [combination, runs] : FinishedByCombination(plan, outcomes)) {
    std::vector<std::map<long, std::array<double, 5>>> stats;
    // The union of the seeds' ticks: a seed that stopped early is simply absent from later ticks,
    // so the runs column can fall as the tick grows.
    std::set<long> ticks;
    for (size_t i : runs) {
      stats.push_back(ReadStats(RunFolder(plan, plan.runs[i]) + "/stats.csv"));
      for (const auto& [tick, counts] : stats.back()) ticks.insert(tick);
    }
    const std::string settings = CombinationSettings(plan.runs[runs.front()]);
    for (long tick : ticks) {
      for (int d = 0; d < 5; ++d) {
        std::vector<double> values;
        for (const auto& s : stats) {
          const auto it = s.find(tick);
          if (it != s.end()) values.push_back(it->second[d]);
        }
        if (values.empty()) continue;  // every tick listed is some run's, but say so
        double sum = 0, least = values.front(), greatest = values.front();
        for (double v : values) {
          sum += v;
          least = std::min(least, v);
          greatest = std::max(greatest, v);
        }
        const double n = static_cast<double>(values.size());
        const double mean = sum / n;
        // For values 2, 4 and 6 the mean is 4, the squares add up to 8, and the deviation is
        // sqrt(8 / 2) = 2. One value alone would divide by zero, hence the NAN.
        double squares = 0;
        for (double v : values) squares += (v - mean) * (v - mean);
        // The sample's standard deviation (n - 1), as pandas and R give it.
        const double sd = values.size() > 1 ? std::sqrt(squares / (n - 1)) : NAN;
        text += std::to_string(combination) + settings + "," + std::to_string(tick) + "," +
                kDiets[d] + "," + std::to_string(values.size()) + "," + Number(mean) + "," +
                Number(sd) + "," + Number(least) + "," + Number(greatest) + "\n";
      }
    }
  }
  return text;
}

namespace {

// The code is the diet's index in the four-element arrays of CombinationTracks, which differs from
// the order of kDiets. Any other name gives -1 and its line is skipped.
int DietCode(const std::string& name) {
  if (name == "herbivore") return 1;
  if (name == "carnivore") return 2;
  if (name == "omnivore") return 3;
  if (name == "abnormal") return 0;
  return -1;
}

// Each diet's mean across the combination's seeds of their gene means (over
// the seeds in which the diet lives at that tick), and its mean count.
GeneTracks CombinationTracks(const SweepPlan& plan, const std::vector<size_t>& runs) {
  struct Sums {
    double count = 0;
    int withMembers = 0;
    std::array<double, 6> mean{};
  };
  // Touching a tick creates zeroed sums for all four diets, so every track gets an entry at every
  // tick and the tracks stay equally long.
  std::map<long, std::array<Sums, 4>> byTick;
  for (size_t i : runs) {
    std::string text;
    if (!ReadWholeFile(RunFolder(plan, plan.runs[i]) + "/genes.csv", &text)) continue;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t k = 1; k < lines.size(); ++k) {
      const std::vector<std::string> f = Fields(lines[k]);
      // Three leading fields and six pairs make 15; the first of each pair, fields 3, 5 and so on
      // to 13, is the mean that is summed below.
      if (f.size() < 15) continue;
      const int diet = DietCode(f[1]);
      if (diet < 0) continue;
      Sums& s = byTick[std::strtol(f[0].c_str(), nullptr, 10)][diet];
      const double count = std::strtod(f[2].c_str(), nullptr);
      s.count += count;
      if (count <= 0) continue;
      ++s.withMembers;
      for (int g = 0; g < 6; ++g) s.mean[g] += std::strtod(f[3 + 2 * g].c_str(), nullptr);
    }
  }
  GeneTracks tracks;
  const double seeds = static_cast<double>(runs.size());
  for (const auto& [tick, diets] : byTick) {
    for (int d = 0; d < 4; ++d) {
      DietGeneTrack& t = tracks[d];
      const Sums& s = diets[d];
      t.ticks.push_back(static_cast<double>(tick));
      // The count is divided by all the combination's runs, the gene means only by those with
      // members. With two seeds, one holding 10 animals of mean 3 and one holding none, the count
      // is 5 and the mean stays 3. Seeds weigh equally, whatever their counts.
      t.count.push_back(s.count / seeds);
      for (int g = 0; g < 6; ++g) {
        t.mean[g].push_back(s.withMembers > 0 ? s.mean[g] / s.withMembers : NAN);
      }
    }
  }
  return tracks;
}

}  // namespace

bool WriteGeneSheet(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                    const std::string& path, std::string* error) {
  const auto combinations = FinishedByCombination(plan, outcomes);
  // At least one row, so that the image has a height even when no run finished; the sheet is then
  // plain background.
  const int rows = std::max<int>(1, static_cast<int>(combinations.size()));
  constexpr int kRowHeight = 700;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kGenePlotWidth, kRowHeight * rows);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.04, 0.04, 0.06);
  cairo_paint(cr);
  int row = 0;
  for (const auto& [combination, runs] : combinations) {
    // The runs of a combination differ only in their seed, so the first one's settings label them
    // all.
    const SweepRun& first = plan.runs[runs.front()];
    std::string title = "c" + std::to_string(combination);
    for (const auto& [name, value] : first.settings) title += "  " + name + "=" + value;
    title +=
        "  (mean of " + std::to_string(runs.size()) + (runs.size() == 1 ? " seed)" : " seeds)");
    DrawGenePanels(cr, 0, row * kRowHeight, kGenePlotWidth, kRowHeight, title,
                   CombinationTracks(plan, runs), nullptr);
    ++row;
  }
  const std::string png = FinishPng(cr, surface);
  const bool ok = !png.empty();
  if (!ok) {
    *error = "cannot draw " + path;
    return false;
  }
  return WriteOutputFile(path, png, error);
}
