// The --plot chart of one run: the total and each diet over the whole run,
// 1200 x 700 pixels, written as a PNG.
#pragma once

#include <cstdint>
#include <string>

#include "experiment/population_record.h"
#include "sim/world.h"

constexpr int kRunPlotWidth = 1200;
constexpr int kRunPlotHeight = 700;

// "Larvium, seed 7, 200000 ticks: herb-incubation=60" (or ": default settings").
std::string RunPlotTitle(uint64_t seed, int64_t firstTick, int64_t lastTick,
                         const SimConfig& config);

// The chart as PNG bytes; empty when cairo fails.
std::string RunPlotPng(const PlotSamples& plot, const std::string& title);
