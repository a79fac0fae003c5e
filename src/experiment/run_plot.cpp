#include "experiment/run_plot.h"

#include <cairo.h>

#include "experiment/population_chart.h"
#include "experiment/settings.h"

std::string RunPlotTitle(uint64_t seed, int64_t firstTick, int64_t lastTick,
                         const SimConfig& config) {
  std::string title = "Larvium, seed " + std::to_string(seed) + ", ticks " +
                      std::to_string(firstTick) + " to " + std::to_string(lastTick) + ":";
  // Every setting as it was in effect, not only those changed: a maximum
  // lifespan moves with its minimum, and a chart is read on its own.
  const std::vector<SettingInfo>& all = AllSettings();
  for (size_t i = 0; i < all.size(); ++i) {
    title += (i ? ", " : " ") + all[i].name + "=" + std::to_string(SettingShown(config, all[i]));
  }
  return title;
}

std::string RunPlotPng(const PlotSamples& plot, const std::string& title) {
  std::vector<double> x;
  for (int64_t t : PlotTicks(plot)) x.push_back(static_cast<double>(t));
  struct Line {
    const char* label;
    uint32_t rgb;
    int series;
  };
  // The total last, so that it stays on top where it meets a diet's line.
  const Line lines[] = {{"herbivores", kChartHerbivore, kRecordHerb},
                        {"carnivores", kChartCarnivore, kRecordCarn},
                        {"omnivores", kChartOmnivore, kRecordOmni},
                        {"abnormal", kChartAbnormal, kRecordAbno},
                        {"total", kChartTotal, kRecordTotal}};
  std::vector<ChartSeries> series;
  for (const Line& l : lines)
    series.push_back({l.label, l.rgb, x, PlotValues(plot, l.series), {}, {}});

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kRunPlotWidth, kRunPlotHeight);
  cairo_t* cr = cairo_create(surface);
  // Above, the counts as they are; below, the same on a logarithmic axis,
  // where a diet of a few bugs beside thousands of herbivores still reads.
  const double upper = kRunPlotHeight * 0.6;
  const ChartFrame linear{0, 0, kRunPlotWidth, upper, title, true, false, ""};
  const ChartFrame logarithmic{0,  upper, kRunPlotWidth, kRunPlotHeight - upper,
                               "", false, true,          ""};
  DrawPopulationChart(cr, linear, series);
  DrawPopulationChart(cr, logarithmic, series);
  return FinishPng(cr, surface);
}
