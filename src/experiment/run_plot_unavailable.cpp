// The run's chart in a build without cairo (the WebAssembly one): there is no
// chart, so the plot comes out empty, which its writer reports as a failure.
#include "experiment/run_plot.h"

std::string RunPlotTitle(uint64_t, int64_t, int64_t, const SimConfig&) {
  return {};
}

std::string RunPlotPng(const PlotSamples&, const std::string&) {
  return {};
}
