/*
 * Turns a run's recorded plot samples into a PNG held in memory. RunPlotPng builds one chart
 * series for each count, has DrawPopulationChart draw them onto an image surface and collects the
 * encoded bytes through AppendBytes. RunPlotTitle makes a caption that names the settings
 * differing from the defaults.
 */
#include "experiment/run_plot.h"

#include <cairo.h>

#include "experiment/population_chart.h"
#include "experiment/settings.h"

namespace {

// Cairo hands over the PNG in pieces, so each call appends to the string behind closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string RunPlotTitle(uint64_t seed, int64_t firstTick, int64_t lastTick,
                         const SimConfig& config) {
  std::string title = "Larvium, seed " + std::to_string(seed) + ", ticks " +
                      std::to_string(firstTick) + " to " + std::to_string(lastTick) + ": ";
  const std::vector<std::string> changed = SettingsChangedFromDefaults(config);
  if (changed.empty()) return title + "default settings";
  for (size_t i = 0; i < changed.size(); ++i) title += (i ? ", " : "") + changed[i];
  return title;
}

std::string RunPlotPng(const PlotSamples& plot, const std::string& title) {
  std::vector<double> x;
  // All five series share these x values; PlotValues adds the final sample under the same
  // condition as PlotTicks, so x and y match in length.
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
  DrawPopulationChart(cr, {0, 0, kRunPlotWidth, kRunPlotHeight, title, true}, series);
  std::string png;
  // A failed cairo_create still returns a context, with the error in its status, so this one check
  // covers setup and drawing, and both objects can be destroyed either way.
  const bool ok =
      cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_write_to_png_stream(surface, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ok ? png : std::string();
}
