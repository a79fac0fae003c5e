// The --plot chart of one run: the total and each diet over the whole run,
// on a linear count axis and below it on a logarithmic one, 1200 x 1000
// pixels, written as a PNG.
#pragma once

#include <cstdint>
#include <string>

#include "experiment/population_record.h"
#include "sim/world.h"

constexpr int kRunPlotWidth = 1200;
constexpr int kRunPlotHeight = 1000;

// "Larvium, seed 7, ticks 0 to 200000: min-herbivores=5, ..." with every
// setting's effective value.
std::string RunPlotTitle(uint64_t seed, int64_t firstTick, int64_t lastTick,
                         const SimConfig& config);

// The chart as PNG bytes; empty when cairo fails.
std::string RunPlotPng(const PlotSamples& plot, const std::string& title);
