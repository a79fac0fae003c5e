/*
 * Turns each diet's gene means over time into a six-panel picture drawn with cairo. TracksOf turns
 * the record's samples into one set of columns per diet, and GenePlotPng gives DrawGenePanels an
 * image surface to draw on. DrawGenePanels paints the background, the title and one shared legend,
 * then builds each panel's series with PanelSeries and passes them to DrawPopulationChart.
 * EverDrawn and Thin judge a diet over the whole run, and both the legend and the curves ask them,
 * so the two agree on what is shown.
 */
#include "experiment/gene_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "experiment/population_chart.h"
#include "sim/world.h"

namespace {

// Marks a point that is not to be drawn; the axis search in DrawGenePanels skips such values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kGeneTitles[6] = {"STR", "CON", "DEX", "INT", "SPD", "VIS"};

struct DietStyle {
  int diet;
  const char* label;
  uint32_t rgb;
};
// The order here is that of the legend and of the series in a panel. Tracks are looked up by the
// diet field, not by the position in this array.
constexpr DietStyle kDiets[4] = {{kHerbivore, "herbivores", kChartHerbivore},
                                 {kCarnivore, "carnivores", kChartCarnivore},
                                 {kOmnivore, "omnivores", kChartOmnivore},
                                 {kAbnormal, "abnormal", kChartAbnormal}};

// One sample with enough bugs is sufficient; the samples below the limit become gaps in
// PanelSeries.
bool EverDrawn(const DietGeneTrack& t) {
  return std::any_of(t.count.begin(), t.count.end(),
                     [](double c) { return c >= kGenePlotFewestBugs; });
}

// A diet that never has kGenePlotBandBugs is a few bugs at most, whose mean
// jumps with every birth: drawn thin, without a band, under the others.
bool Thin(const DietGeneTrack& t) {
  return std::none_of(t.count.begin(), t.count.end(),
                      [](double c) { return c >= kGenePlotBandBugs; });
}

// The legend's name of a diet: what is drawn, and what is not.
std::string LegendLabel(const DietStyle& style, const DietGeneTrack& t, const char* bandName) {
  if (!EverDrawn(t)) {
    return std::string(style.label) + ": never " + std::to_string(kGenePlotFewestBugs) +
           " bugs, left out";
  }
  // Counts may be means across seeds, so 4.8 bugs is already a gap.
  const bool gaps =
      std::any_of(t.count.begin(), t.count.end(), [](double c) { return c < kGenePlotFewestBugs; });
  std::string label = std::string(style.label) + " (mean";
  if (Thin(t)) {
    label += ", thin: never " + std::to_string(kGenePlotBandBugs) + " bugs";
  } else if (bandName) {
    label += std::string(", ") + bandName;
  }
  label += ")";
  if (gaps) label += ", gaps below " + std::to_string(kGenePlotFewestBugs);
  return label;
}

ChartSeries PanelSeries(const DietStyle& style, const DietGeneTrack& t, int gene) {
  ChartSeries s;
  s.label = style.label;
  s.rgb = style.rgb;
  s.x = t.ticks;
  // The band needs an sd column as long as ticks, since it is indexed by the same i; an empty
  // column turns the band off.
  const bool band = !t.sd[gene].empty() && !Thin(t);
  if (Thin(t)) s.widthScale = 0.5;
  for (size_t i = 0; i < t.ticks.size(); ++i) {
    // A tick without a count is taken as having no bugs, which makes it a gap.
    const double count = i < t.count.size() ? t.count[i] : 0;
    const double mean = count >= kGenePlotFewestBugs ? t.mean[gene][i] : kNaN;
    s.y.push_back(mean);
    if (band) {
      // The band where the spread is of enough bugs to mean something.
      const double sd = count >= kGenePlotBandBugs ? t.sd[gene][i] : kNaN;
      // A NaN sd makes both edges NaN, so the band can break where the mean goes on: with 12 bugs
      // only the mean is there, with 3 neither, with 20 both.
      s.low.push_back(mean - sd);
      s.high.push_back(mean + sd);
    }
  }
  return s;
}

}  // namespace

GeneTracks TracksOf(const GeneRecord& record) {
  GeneTracks tracks;
  for (const GeneSample& sample : record.samples) {
    for (int d = 0; d < 4; ++d) {
      DietGeneTrack& t = tracks[d];
      t.ticks.push_back(static_cast<double>(sample.tick));
      // A diet without bugs arrives with means of 0, below the genes' range; its count of 0 is
      // what keeps them off the chart.
      t.count.push_back(sample.count[d]);
      for (int g = 0; g < 6; ++g) {
        t.mean[g].push_back(sample.mean[d][g]);
        t.sd[g].push_back(sample.sd[d][g]);
      }
    }
  }
  return tracks;
}

void DrawGenePanels(cairo_t* cr, double left, double top, double width, double height,
                    const std::string& title, const GeneTracks& tracks, const char* bandName) {
  // The clip limits the paint below to this rectangle, and the restore at the end gives the caller
  // back its clip, font and colour.
  cairo_save(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0x14 / 255.0, 0x14 / 255.0, 0x1C / 255.0);
  cairo_paint(cr);
  // The title and the legend once above the panels; the panels carry none.
  const double font = std::clamp(std::min(width / 80, height / 50), 8.0, 17.0);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, font * 1.15);
  cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
  const double margin = font * 0.6, titleLine = font * 1.45;
  double y = top + font * 1.5;
  for (const std::string& line : ChartTitleLines(cr, title, width - 2 * margin)) {
    cairo_move_to(cr, left + margin, y);
    cairo_show_text(cr, line.c_str());
    y += titleLine;
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font);
  double at = left + margin;
  double legendY = y + font * 0.2;
  for (const DietStyle& style : kDiets) {
    // A diet that is left out still gets its legend entry, only fainter, because the label
    // explains its absence.
    const DietGeneTrack& t = tracks[style.diet];
    const bool drawn = EverDrawn(t);
    const std::string label = LegendLabel(style, t, bandName);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.c_str(), &e);
    // The first entry of a row is never wrapped, however wide, or it would leave an empty row
    // behind. The 2.3 is the line sample and its gap, and must match the offset of the text and
    // the advance below.
    if (at > left + margin && at + font * 2.3 + e.x_advance > left + width - margin) {
      at = left + margin;  // the next row
      legendY += titleLine;
    }
    const uint32_t rgb = style.rgb;
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, drawn ? 1.0 : 0.45);
    cairo_set_line_width(cr, drawn && !Thin(t) ? font / 4 : font / 10);
    cairo_move_to(cr, at, legendY - font * 0.35);
    cairo_line_to(cr, at + font * 1.8, legendY - font * 0.35);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.82);
    cairo_move_to(cr, at + font * 2.3, legendY);
    cairo_show_text(cr, label.c_str());
    at += font * 2.3 + e.x_advance + font * 1.6;
  }
  const double panelsTop = legendY + font * 1.1;
  // The panels share the height that the title and legend leave, so each further line of either
  // makes them lower.
  const double panelWidth = width / 3, panelHeight = (top + height - panelsTop) / 2;
  for (int g = 0; g < 6; ++g) {
    std::vector<ChartSeries> series;
    for (const DietStyle& style : kDiets) {
      const DietGeneTrack& t = tracks[style.diet];
      if (EverDrawn(t)) series.push_back(PanelSeries(style, t, g));
    }
    ChartFrame frame;
    // Three columns by two rows: SPD, g = 4, lands in column 1 of row 1, counted from 0.
    frame.left = left + panelWidth * (g % 3);
    frame.top = panelsTop + panelHeight * (g / 3);
    frame.width = panelWidth;
    frame.height = panelHeight;
    frame.title = kGeneTitles[g];
    frame.legend = false;
    frame.yName = std::string(kGeneTitles[g]) + " gene";
    // The axis covers what is drawn, in whole gene values (or quarters when
    // the means lie close together), within the genes' range 1..8.
    double lo = 8, hi = 1;
    // The bounds start crossed, so hi stays below lo when no finite value turns up, and the full
    // range 1..8 is then used.
    for (const ChartSeries& s : series) {
      for (const auto* values : {&s.y, &s.low, &s.high}) {
        for (double v : *values) {
          if (!std::isfinite(v)) continue;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      }
    }
    if (hi < lo) lo = 1, hi = 8;
    const bool fine = hi - lo < 1.5;
    const double step = fine ? 0.25 : 1;
    frame.fixedY = true;
    frame.yStep = step;
    // Rounded outwards to whole steps. Values from 3.1 to 4.2 span 1.1, so the step is 0.25 and
    // the axis runs from 3 to 4.25. A flat line at 4 gets 4 to 4.25 instead of an axis without
    // height. A band edge under 1 does not pull the axis below 1.
    frame.yLow = std::max(1.0, std::floor(lo / step) * step);
    frame.yHigh = std::min(8.0, std::max(frame.yLow + step, std::ceil(hi / step) * step));
    frame.fontScale = 1.45;
    DrawPopulationChart(cr, frame, series);
  }
  cairo_restore(cr);
}

std::string GenePlotPng(const GeneTracks& tracks, const std::string& title) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kGenePlotWidth, kGenePlotHeight);
  cairo_t* cr = cairo_create(surface);
  DrawGenePanels(cr, 0, 0, kGenePlotWidth, kGenePlotHeight, title, tracks, "band 1 sd");
  return FinishPng(cr, surface);
}
