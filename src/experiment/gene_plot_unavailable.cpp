// The gene chart in a build without cairo (the WebAssembly one): there is no
// chart, so the plot comes out empty, which its writer reports as a failure.
#include "experiment/gene_plot.h"

GeneTracks TracksOf(const GeneRecord&) {
  return {};
}

void DrawGenePanels(cairo_t*, double, double, double, double, const std::string&, const GeneTracks&,
                    const char*) {}

std::string GenePlotPng(const GeneTracks&, const std::string&) {
  return {};
}
