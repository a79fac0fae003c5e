/*
 * Turns the stats.csv files of a sweep's finished runs into one PNG sheet of population charts.
 * SampleTicks fixes a grid of ticks common to the runs, and AddRunStatistics folds each run into
 * four SpreadCurves, one per diet. WritePopulationSheet starts fresh curves for each combination,
 * derives the mean and band from them and draws the same series in two panels. The picture is
 * encoded in memory and then handed to WriteOutputFile.
 */
#include "gather_chart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "experiment/population_chart.h"
#include "experiment/settings.h"
#include "sweep_files.h"

namespace {

constexpr int kMaxSamples = 600;
// Each combination's chart: the counts on a linear axis, and below it the
// same on a logarithmic one, where a diet of a few bugs still reads.
constexpr double kChartWidth = 520, kLinearHeight = 340, kLogHeight = 240, kGap = 12;
constexpr double kChartHeight = kLinearHeight + kLogHeight;
constexpr uint32_t kSheetBackground = 0x0A0A10;

// A diet's position in kDiets is also its index in the curves array, and that index plus 2 is its
// stats.csv column, so the three orders must change together.
struct DietColumn {
  const char* label;
  uint32_t rgb;
};
// stats.csv columns 2..5 after tick and population.
const DietColumn kDiets[4] = {{"herbivores", kChartHerbivore},
                              {"carnivores", kChartCarnivore},
                              {"omnivores", kChartOmnivore},
                              {"abnormal", kChartAbnormal}};

// Reads the first six fields and ignores later ones. A missing or empty field or trailing text
// gives false, and values may then be partly overwritten.
bool ParseLine(const std::string& line, double values[6]) {
  std::istringstream in(line);
  std::string field;
  for (int i = 0; i < 6; ++i) {
    if (!std::getline(in, field, ',') || field.empty()) return false;
    char* end = nullptr;
    values[i] = std::strtod(field.c_str(), &end);
    // A carriage return may end the last field, so files with CRLF line ends parse too.
    if (*end != '\0' && *end != '\r') return false;
  }
  return true;
}

// The first value sets both bounds; otherwise the zero from the vector's initialisation would
// remain as the least. Values 5, 9, 4 give least 4, greatest 9 and sum 18, hence a mean of 6.
void Add(SpreadCurve& curve, size_t i, double value) {
  if (curve.count[i] == 0) {
    curve.least[i] = curve.greatest[i] = value;
  } else {
    curve.least[i] = std::min(curve.least[i], value);
    curve.greatest[i] = std::max(curve.greatest[i], value);
  }
  curve.sum[i] += value;
  ++curve.count[i];
}

// "c2 (3 seeds): min-herbivores=5, ..., abno-incubation=100": every
// setting's effective value as the runs' summaries give it (a maximum
// lifespan moves with its minimum), else the plan's swept ones.
std::string ChartTitle(const SweepRun& first, int seeds, const nlohmann::json& settings) {
  std::string title = "c" + std::to_string(first.combination) + " (" + std::to_string(seeds) +
                      (seeds == 1 ? " seed):" : " seeds):");
  bool firstSetting = true;
  auto add = [&](const std::string& name, const std::string& value) {
    title += (firstSetting ? " " : ", ") + name + "=" + value;
    firstSetting = false;
  };
  if (settings.is_object() && !settings.empty()) {
    // Follows the order of AllSettings, not that of the JSON; a name the summary lacks is left
    // out.
    for (const SettingInfo& setting : AllSettings()) {
      if (settings.contains(setting.name)) add(setting.name, settings[setting.name].dump());
    }
  } else {
    for (const auto& [name, value] : first.settings) add(name, value);
  }
  return title;
}

// What the line and the band are, said in the picture.
std::string ChartNote(int seeds) {
  if (seeds <= 1) return "line: the one seed";
  return "mean of " + std::to_string(seeds) + " seeds; band: least to greatest";
}

// Cairo delivers the PNG in pieces, so each call appends to the string behind closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<double> SampleTicks(uint64_t ticks) {
  // Ticks 0 to ticks inclusive make ticks + 1 points: 4 gives 0, 1, 2, 3, 4. With 1000 the 600
  // points are spread out as 0, 2, 3 and so on up to 1000. A single sample is handled apart below
  // because samples - 1 would be 0.
  int samples = static_cast<int>(std::min<uint64_t>(ticks + 1, kMaxSamples));
  std::vector<double> grid;
  for (int i = 0; i < samples; ++i) {
    grid.push_back(samples == 1 ? 0 : std::round(static_cast<double>(ticks) * i / (samples - 1)));
  }
  return grid;
}

// The file is read and checked in full before the curves are touched, so a false return leaves
// them as they were and the caller can simply not count that run.
bool AddRunStatistics(const std::string& csv, const std::vector<double>& ticks,
                      SpreadCurve curves[4]) {
  std::istringstream in(csv);
  std::string line;
  if (!std::getline(in, line) || line.rfind("tick,population,herbivores,carnivores,omnivores,"
                                            "abnormal",
                                            0) != 0) {
    return false;
  }
  std::vector<std::vector<double>> rows;
  double values[6];
  while (std::getline(in, line)) {
    if (!ParseLine(line, values)) continue;
    // The merge below relies on ascending ticks. Equal ticks are accepted, and the later line
    // wins.
    if (!rows.empty() && values[0] < rows.back()[0]) return false;
    rows.emplace_back(values, values + 6);
  }
  if (rows.empty()) return false;
  for (int d = 0; d < 4; ++d) {
    // Default-constructed curves get their size from the first run; later runs on the same grid
    // add to them.
    if (curves[d].count.size() != ticks.size()) {
      curves[d] = {std::vector<double>(ticks.size()), std::vector<double>(ticks.size()),
                   std::vector<double>(ticks.size()), std::vector<int>(ticks.size())};
    }
  }
  // Both lists ascend, so row only moves forward. With lines at 0, 100 and 200, a sample at 150
  // takes the line at 100, and samples past 200 keep the last one. A sample before the first line
  // takes that first line.
  size_t row = 0;
  for (size_t i = 0; i < ticks.size(); ++i) {
    while (row + 1 < rows.size() && rows[row + 1][0] <= ticks[i]) ++row;
    for (int d = 0; d < 4; ++d) Add(curves[d], i, rows[row][2 + d]);
  }
  return true;
}

bool WritePopulationSheet(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                          const std::string& path, std::string* error) {
  // Runs lie combination by combination with their seeds adjacent, and outcomes has the same
  // order: run i = c * seeds + s. The plan must have at least one seed.
  const size_t combinations = plan.runs.size() / plan.seeds.size();
  std::vector<double> ticks = SampleTicks(plan.ticks);
  // A roughly square sheet, at most 6 columns wide: 7 combinations give 3 columns and 3 rows, thus
  // 1608 x 1788 pixels; 40 give 6 columns and 7 rows.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(combinations))));
  columns = std::clamp(columns, 1, 6);
  int rows = static_cast<int>((combinations + columns - 1) / columns);
  int width = static_cast<int>(kGap + columns * (kChartWidth + kGap));
  int height = static_cast<int>(kGap + rows * (kChartHeight + kGap));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, ((kSheetBackground >> 16) & 0xFF) / 255.0,
                       ((kSheetBackground >> 8) & 0xFF) / 255.0, (kSheetBackground & 0xFF) / 255.0);
  cairo_paint(cr);
  for (size_t c = 0; c < combinations; ++c) {
    SpreadCurve curves[4];
    int seeds = 0;
    // Stays null until a counted run supplies its settings; ChartTitle falls back to the plan's
    // values if none does.
    nlohmann::json settings;
    for (size_t s = 0; s < plan.seeds.size(); ++s) {
      size_t i = c * plan.seeds.size() + s;
      if (outcomes[i].status != RunStatus::kFinished) continue;
      std::string csv;
      if (ReadWholeFile(RunFolder(plan, plan.runs[i]) + "/stats.csv", &csv) &&
          AddRunStatistics(csv, ticks, curves)) {
        ++seeds;
        if (settings.is_null() && outcomes[i].summary.contains("settings")) {
          settings = outcomes[i].summary["settings"];
        }
      }
    }
    std::vector<ChartSeries> series;
    // With no counted seed the curves are still empty, so no series is built and the frames are
    // drawn without data.
    for (int d = 0; d < 4 && seeds > 0; ++d) {
      ChartSeries one{kDiets[d].label, kDiets[d].rgb, ticks, {}, {}, {}};
      for (size_t i = 0; i < ticks.size(); ++i) {
        // The count is above 0 here, since each counted run adds a value at every sample.
        one.y.push_back(curves[d].sum[i] / curves[d].count[i]);
      }
      // With one seed the band would coincide with the line, so low and high stay empty.
      if (seeds > 1) {
        one.low = curves[d].least;
        one.high = curves[d].greatest;
      }
      series.push_back(std::move(one));
    }
    // Charts fill the sheet row by row: with 3 columns, c = 4 lands in column 1, row 1, at left
    // 544 and top 604.
    const double left = kGap + static_cast<double>(c % columns) * (kChartWidth + kGap);
    const double top = kGap + static_cast<double>(c / columns) * (kChartHeight + kGap);
    // A legend on each, so that every chart reads alone.
    const ChartFrame linear{left,
                            top,
                            kChartWidth,
                            kLinearHeight,
                            ChartTitle(plan.runs[c * plan.seeds.size()], seeds, settings),
                            true,
                            false,
                            seeds > 0 ? ChartNote(seeds) : ""};
    const ChartFrame logarithmic{
        left, top + kLinearHeight, kChartWidth, kLogHeight, "", false, true, ""};
    DrawPopulationChart(cr, linear, series);
    DrawPopulationChart(cr, logarithmic, series);
  }
  cairo_destroy(cr);
  std::string png;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
  cairo_surface_destroy(surface);
  // Cairo keeps the first error on the surface and ignores later drawing, so a surface that could
  // not be created is also reported here.
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = "cannot draw " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return WriteOutputFile(path, png, error);
}
