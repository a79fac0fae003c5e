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
  double widthScale = 1;          // of the line, on the width that follows the frame
};

struct ChartFrame {
  double left = 0, top = 0, width = 0, height = 0;  // in the surface's user units
  std::string title;  // empty: no title; a long one wraps onto more lines
  bool legend = true;
  bool logarithmic = false;    // counts on a log(1 + n) axis, so that a diet of 5 reads
  std::string note;            // said after the legend's items ("mean of 8 seeds; ...")
  std::string yName = "bugs";  // the value axis's name
  // A value axis from yLow to yHigh in steps of yStep (gene values), in place
  // of one of counts from 0 to the data's greatest.
  bool fixedY = false;
  double yLow = 0, yHigh = 0, yStep = 1;
  double fontScale = 1;  // on the size that follows the frame
};

// Draws the chart inside the frame only (it clips to it and restores the
// context's state), with fonts and ticks scaled to the frame's size.
// Everything is sized from one font size, which the frame's size sets.
void DrawPopulationChart(cairo_t* cr, const ChartFrame& frame,
                         const std::vector<ChartSeries>& series);

// The series' colours, as 0xRRGGBB: those of the Watch-mode graph where they
// stand out on the chart's deep blue, and a light magenta for the abnormal
// bugs, whose dark grey there would all but vanish.
constexpr uint32_t kChartHerbivore = 0xFFFFFF;
constexpr uint32_t kChartCarnivore = 0xFF5555;
constexpr uint32_t kChartOmnivore = 0xFFFF55;
constexpr uint32_t kChartAbnormal = 0xFF55FF;
constexpr uint32_t kChartTotal = 0x55FF55;

// Ticks in a minute of simulated time: the minute of the lifespans, so that
// a lifespan of 5 minutes is 5 minutes on the chart's axis too.  (The
// Statistics screen's "Cycle" line counts 1092 ticks, a minute at 18.2 ticks
// a second; the chart says which minute it means.)
constexpr double kTicksPerSimMinute = 1024.0;
// The x axis's name, which states that rule.
constexpr const char* kChartTimeAxisName = "ticks / minutes of 1024 ticks (the lifespans' minute)";

// The x axis's two label lines for a tick value: "50k" and "49 min".  The
// unit of the first (none, k or M) follows the axis's largest value, so that
// all labels of an axis share it.
std::string ChartTickLabel(double ticks, double axisMax);
std::string ChartMinutesLabel(double ticks);
// The title's lines in the font set on cr: words wrapped at spaces to fit the
// width, a word longer than the width on a line of its own; never cut.
std::vector<std::string> ChartTitleLines(cairo_t* cr, const std::string& title, double width);
// A step of 1, 2 or 5 times a power of ten that gives at most maxTicks marks
// over the span (span > 0).
double ChartNiceStep(double span, int maxTicks);

// Ends a drawing: destroys `cr` and `surface` and hands back the picture as
// the bytes of a PNG file, or an empty string when the drawing or the
// encoding failed.
std::string FinishPng(cairo_t* cr, cairo_surface_t* surface);
