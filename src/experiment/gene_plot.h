// The gene chart: one panel for each of the six genes, each diet's mean over
// the run with a band of one standard deviation, in the population chart's
// diet colours.  A diet is drawn only where it has a handful of bugs; one
// that never has is left out, and the legend says so.  Used for one run's
// --gene-plot (from its record) and for a sweep's genes.png (means across
// seeds).
#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "experiment/gene_record.h"

constexpr int kGenePlotWidth = 1400;
constexpr int kGenePlotHeight = 900;
// Fewer bugs than this in a diet at a sample: its mean says little there.
constexpr int kGenePlotFewestBugs = 5;
// Below this a diet's spread is of too few bugs to draw as a band.
constexpr int kGenePlotBandBugs = 20;

// One diet's genes over time.  sd may be empty (no band).
struct DietGeneTrack {
  std::vector<double> ticks;
  std::vector<double> count;                    // bugs (or mean bugs) at each tick
  std::array<std::vector<double>, 6> mean, sd;  // STR, CON, DEX, INT, SPD, VIS
};
// By Diet code.
using GeneTracks = std::array<DietGeneTrack, 4>;

GeneTracks TracksOf(const GeneRecord& record);

// Draws the six panels and one legend into the frame's rectangle.
void DrawGenePanels(cairo_t* cr, double left, double top, double width, double height,
                    const std::string& title, const GeneTracks& tracks, const char* bandName);

// The --gene-plot chart as PNG bytes; empty when cairo fails.
std::string GenePlotPng(const GeneTracks& tracks, const std::string& title);
