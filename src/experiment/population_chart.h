// A population chart drawn with cairo into any rectangle of any surface: a
// line per series (optionally with a shaded band), tick and simulated-time
// labels on the x axis, a bug count axis, a title line and a legend.  Used for
// one run's --plot and for sheets of small charts side by side.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct ChartSeries {
  std::string label;
  uint32_t rgb;                   // 0xRRGGBB
  std::vector<double> x, y;       // x in ticks; a non-finite y breaks the line
  std::vector<double> low, high;  // empty: no band; else a shaded band between them
};

struct ChartFrame {
  double left, top, width, height;  // in the surface's user units
  std::string title;                // empty: no title line
  bool legend = true;
  std::string yName = "bugs";  // the value axis's name
  // A fixed value axis from yLow to yHigh in whole steps (gene values), in
  // place of one from 0 to the data's greatest value.
  bool fixedY = false;
  double yLow = 0, yHigh = 0, yStep = 1;
  double fontScale = 1;  // on the size that follows the frame
};

// Draws the chart inside the frame only (it clips to it and restores the
// context's state), with fonts and ticks scaled to the frame's size.
void DrawPopulationChart(cairo_t* cr, const ChartFrame& frame,
                         const std::vector<ChartSeries>& series);

// Colours of the program's own views (the Watch-mode graph), as 0xRRGGBB.
constexpr uint32_t kChartHerbivore = 0xFFFFFF;
constexpr uint32_t kChartCarnivore = 0xFF5555;
constexpr uint32_t kChartOmnivore = 0xFFFF55;
constexpr uint32_t kChartAbnormal = 0x555555;
constexpr uint32_t kChartTotal = 0x55FF55;

// Ticks a minute of simulated time as the program shows it (18.2 a second).
constexpr double kTicksPerSimMinute = 1092.0;

// The x axis's two label lines for a tick value: "50k" and "46 min".  The
// unit of the first (none, k or M) follows the axis's largest value, so that
// all labels of an axis share it.
std::string ChartTickLabel(double ticks, double axisMax);
std::string ChartMinutesLabel(double ticks);
// A step of 1, 2 or 5 times a power of ten that gives at most maxTicks marks
// over the span (span > 0).
double ChartNiceStep(double span, int maxTicks);
