/*
 * Lays out and draws a chart on a cairo context, and encodes a finished surface as PNG.
 * DrawPopulationChart first finds the data's range and the axis marks, then measures labels, title
 * and legend to learn the margins, and only then fixes a Plot, through which the grid, bands and
 * lines turn values into positions. The font set on the context is shared state: the text helpers
 * measure and draw with whatever was set last, so SetFont has to come before them. A y, low or
 * high that is not finite stays out of the range and breaks its line or band.
 */
#include "experiment/population_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Cairo hands over the encoded picture in pieces, in order, so they are appended to the string
// behind `closure`.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The Watch-mode graph's own colours: a deep blue plot and a navy grid, in a
// dark frame.
constexpr uint32_t kFrameBackground = 0x14141C;
constexpr uint32_t kPlotBackground = 0x000041;
constexpr uint32_t kGrid = 0x1C1C78;
constexpr uint32_t kAxisText = 0xC8C8D0;
constexpr uint32_t kTitleText = 0xF0F0F0;
constexpr const char* kFontFamily = "DejaVu Sans";

// Splits 0xRRGGBB into cairo's channels from 0 to 1: 0x1C1C78 becomes 28/255, 28/255 and 120/255.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

void SetFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// The advance, not the inked width, so that spaces at the ends count too.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// Text with its left (align 0), centre (0.5) or right (1) end at x and its
// baseline at y.
void Text(cairo_t* cr, double x, double y, const std::string& text, double align) {
  cairo_move_to(cr, x - align * TextWidth(cr, text), y);
  cairo_show_text(cr, text.c_str());
}

// Zeros are dropped only behind a decimal point: "2.50" becomes "2.5" and "3.00" becomes "3",
// while "100" printed with no decimals keeps its zeros.
std::string Trimmed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// The first finite value sets both ends, so the initial zeros never count as data; `empty` tells
// whether there was one.
struct Range {
  double lo = 0, hi = 0;
  bool empty = true;
  void Add(double v) {
    if (!std::isfinite(v)) return;
    if (empty) {
      lo = hi = v;
      empty = false;
    } else {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
};

// Where the plot area lies in the frame, and how values map into it.
struct Plot {
  double left, top, width, height;
  double x0, x1, y0, y1;
  bool logarithmic = false;  // y0 and y1 are then log(1 + n) values
  double X(double x) const { return left + (x - x0) / (x1 - x0) * width; }
  // Cairo's y grows downwards, so the scaled value is taken off the bottom edge. On a logarithmic
  // axis up to 100, y1 is log10(101), about 2.004, and a count of 9 gives log10(10) = 1, just
  // under half way up. Negative values are raised to 0 to keep the logarithm defined.
  double Y(double y) const {
    const double v = logarithmic ? std::log10(1 + std::max(0.0, y)) : y;
    return top + height - (v - y0) / (y1 - y0) * height;
  }
};

// The count axis's marks: 0, a nice step apart, or 0, 1, 10, 100, ... on a
// logarithmic axis; the last at or above the greatest count.
std::vector<double> CountMarks(double greatest, bool logarithmic, int maxMarks) {
  std::vector<double> marks = {0};
  if (logarithmic) {
    // A greatest count of 50 gives the marks 0, 1, 10 and 100; one of 0 still gives 0 and 1, so
    // the axis has some height.
    double v = 1;
    marks.push_back(v);
    while (v < greatest) marks.push_back(v *= 10);
    return marks;
  }
  // Counts are whole numbers, so no step is below 1.
  const double step = std::max(1.0, ChartNiceStep(std::max(greatest, 1.0), maxMarks));
  // A greatest count of 3998 with five marks allowed gives a step of 1000 and a top of 4000. The
  // top is at least one step, so data of nothing but zeros does not collapse the axis.
  const double top = std::max(step, std::ceil(greatest / step) * step);
  for (double v = step; v <= top + step / 2; v += step) marks.push_back(v);
  return marks;
}

void DrawBand(cairo_t* cr, const Plot& plot, const ChartSeries& s) {
  const size_t n = std::min({s.x.size(), s.low.size(), s.high.size()});
  size_t i = 0;
  while (i < n) {
    // One polygon per stretch of finite values.
    while (i < n && !(std::isfinite(s.low[i]) && std::isfinite(s.high[i]))) ++i;
    const size_t start = i;
    while (i < n && std::isfinite(s.low[i]) && std::isfinite(s.high[i])) ++i;
    // A single point encloses no area.
    if (i - start < 2) continue;
    cairo_move_to(cr, plot.X(s.x[start]), plot.Y(s.high[start]));
    for (size_t k = start + 1; k < i; ++k) cairo_line_to(cr, plot.X(s.x[k]), plot.Y(s.high[k]));
    // Back along the low edge to close the outline. The test comes before the decrement, so k runs
    // from i - 1 down to start and the unsigned index stops there even when start is 0.
    for (size_t k = i; k-- > start;) cairo_line_to(cr, plot.X(s.x[k]), plot.Y(s.low[k]));
    cairo_close_path(cr);
  }
  // The polygons of all stretches are gathered in one path and filled together here.
  SetColour(cr, s.rgb, 0.28);
  cairo_fill(cr);
}

// `drawing` tells whether the previous point was finite; after a gap the next point starts a new
// piece of the same path, so nothing is drawn across the gap.
void DrawLine(cairo_t* cr, const Plot& plot, const ChartSeries& s, double lineWidth) {
  const size_t n = std::min(s.x.size(), s.y.size());
  bool drawing = false;
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(s.y[i]) || !std::isfinite(s.x[i])) {
      drawing = false;
      continue;
    }
    if (drawing) {
      cairo_line_to(cr, plot.X(s.x[i]), plot.Y(s.y[i]));
    } else {
      // A point on its own shows as a dot: a zero-length segment with round
      // caps.
      cairo_move_to(cr, plot.X(s.x[i]), plot.Y(s.y[i]));
      cairo_rel_line_to(cr, 0, 0);
      drawing = true;
    }
  }
  SetColour(cr, s.rgb);
  cairo_set_line_width(cr, lineWidth * s.widthScale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The legend as rows of items (a short line in the series' colour and its
// label) above the plot, so that it never hides the data.  Lays the items out
// from x across the width; returns the rows' height, drawing only when asked.
double LegendRows(cairo_t* cr, double x, double y, double width,
                  const std::vector<ChartSeries>& series, const std::string& note, double font,
                  bool draw) {
  SetFont(cr, font, false);
  const double row = font * 1.45, swatch = font * 1.6, pad = font * 0.45, spacing = font * 1.4;
  double at = x, top = y;
  // Starts a new row when the item would pass the right edge, but not when it is the row's first:
  // an item wider than the whole row then overflows instead of leaving an empty row above it.
  auto place = [&](double itemWidth) {
    if (at > x && at + itemWidth > x + width) {
      at = x;
      top += row;
    }
  };
  for (const ChartSeries& s : series) {
    const double itemWidth = swatch + pad + TextWidth(cr, s.label);
    place(itemWidth);
    if (draw) {
      const double mid = top + row / 2;
      SetColour(cr, s.rgb);
      cairo_set_line_width(cr, std::max(1.5, font / 4));
      cairo_move_to(cr, at, mid);
      cairo_line_to(cr, at + swatch, mid);
      cairo_stroke(cr);
      SetColour(cr, kAxisText);
      Text(cr, at + swatch + pad, mid + font * 0.36, s.label, 0);
    }
    at += itemWidth + spacing;
  }
  if (!note.empty()) {
    place(TextWidth(cr, note));
    if (draw) {
      SetColour(cr, kAxisText);
      Text(cr, at, top + row / 2 + font * 0.36, note, 0);
    }
  }
  // `top` is the last row's upper edge, so that row's height is added. With a font of 10 a row is
  // 14.5, and two rows return 29 whatever y was.
  return top + row - y;
}

}  // namespace

// Rounds the raw step up to the next nice one: a span of 4000 over 5 ticks is 800 a step, its
// power of ten is 100, and as 100, 200 and 500 are too small the step is 1000.
double ChartNiceStep(double span, int maxTicks) {
  const double raw = span / std::max(1, maxTicks);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

std::vector<std::string> ChartTitleLines(cairo_t* cr, const std::string& title, double width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < title.size()) {
    size_t end = title.find(' ', at);
    if (end == std::string::npos) end = title.size();
    const std::string word = title.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word is taken without a width check, which is how an overlong word gets its own
    // line. Runs of spaces shrink to one.
    if (!line.empty() && TextWidth(cr, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string ChartTickLabel(double ticks, double axisMax) {
  const double a = std::fabs(axisMax);
  if (ticks == 0) return "0";
  // The axis's maximum picks the unit, not the tick: on an axis up to 200000, 50000 reads "50k"
  // and 5000 reads "5k".
  if (a >= 1e7) return Trimmed(ticks / 1e6, 2) + "M";
  if (a >= 1e4) return Trimmed(ticks / 1e3, 1) + "k";
  return Trimmed(ticks, 0);
}

std::string ChartMinutesLabel(double ticks) {
  const double minutes = ticks / kTicksPerSimMinute;
  // 50000 ticks are 48.8 minutes and read "49 min"; 200000 are 195.3 minutes, past the limit of
  // 120, and read "3.3 h". Below ten minutes one decimal is kept.
  if (std::fabs(minutes) >= 120) return Trimmed(minutes / 60, 1) + " h";
  return Trimmed(minutes, std::fabs(minutes) < 10 ? 1 : 0) + " min";
}

void DrawPopulationChart(cairo_t* cr, const ChartFrame& frame,
                         const std::vector<ChartSeries>& series) {
  if (frame.width <= 0 || frame.height <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
  cairo_clip(cr);
  // The same glyph shapes on every surface and screen: no hinting, grey
  // anti-aliasing.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  SetColour(cr, kFrameBackground);
  cairo_paint(cr);

  // Everything is sized from one font size that follows the frame.
  const double font =
      std::clamp(std::min(frame.width / 64, frame.height / 26), 7.0, 16.0) * frame.fontScale;
  const double gap = font * 0.6;

  Range xs, ys;
  // Counts are measured from 0, so the range includes it even when no value comes near.
  ys.Add(0);
  for (const ChartSeries& s : series) {
    for (double v : s.x) xs.Add(v);
    for (const auto* values : {&s.y, &s.low, &s.high}) {
      for (double v : *values) ys.Add(v);
    }
  }
  if (xs.empty) xs.Add(0);
  // Plot::X divides by the span, so a run with a single tick, or no data, gets a span of 1.
  if (xs.hi <= xs.lo) xs.hi = xs.lo + 1;
  std::vector<double> marks;
  if (frame.fixedY) {
    // Half a step of slack keeps the mark at yHigh when repeated adding has rounded slightly past
    // it. yStep has to be positive for the loop to end, and yHigh not below yLow, as the last mark
    // is used further down.
    for (double v = frame.yLow; v <= frame.yHigh + frame.yStep / 2; v += frame.yStep) {
      marks.push_back(v);
    }
  } else {
    marks = CountMarks(ys.hi, frame.logarithmic, std::max(2, int(frame.height / 70)));
  }

  // The margins: the widest count label on the left, the title above, two
  // label lines and the axis name below.
  SetFont(cr, font, false);
  double labelWidth = 0;
  for (double v : marks) labelWidth = std::max(labelWidth, TextWidth(cr, Trimmed(v, 2)));
  // ChartTitleLines wraps by measured width, so the title's own font is set before it, as it is
  // again before drawing.
  SetFont(cr, font * 1.15, true);
  const std::vector<std::string> titleLines =
      frame.title.empty() ? std::vector<std::string>{}
                          : ChartTitleLines(cr, frame.title, frame.width - gap * 2);
  const double titleLine = font * 1.4;
  const double titleHeight =
      titleLines.empty() ? gap : titleLine * static_cast<double>(titleLines.size()) + gap * 1.2;
  const double legendLeft = frame.left + gap * 2 + font * 1.4 + labelWidth;
  const double legendWidth = frame.left + frame.width - legendLeft - gap;
  // A dry run that only measures. The drawing call below has to use the same width, font and
  // items, or its rows would not fit the height reserved here.
  const double legendHeight =
      frame.legend && !series.empty()
          ? LegendRows(cr, legendLeft, 0, legendWidth, series, frame.note, font, false)
          : 0;
  Plot plot;
  plot.left = frame.left + gap * 2 + font * 1.4 + labelWidth;
  plot.top = frame.top + titleHeight + legendHeight;
  plot.width = frame.width - (plot.left - frame.left) - font * 2.4;
  plot.height = frame.height - titleHeight - legendHeight - (font * 3.9 + gap * 2);
  // Too small for a plot: the frame keeps only its background, and the state saved at the start is
  // put back.
  if (plot.width < 10 || plot.height < 10) {
    cairo_restore(cr);
    return;
  }
  plot.x0 = xs.lo;
  plot.x1 = xs.hi;
  plot.logarithmic = frame.logarithmic;
  plot.y0 = frame.fixedY ? frame.yLow : 0;
  // The axis ends at the last mark, not at the greatest value. On a logarithmic axis it is
  // converted as Plot::Y converts values.
  plot.y1 = frame.logarithmic && !frame.fixedY ? std::log10(1 + marks.back()) : marks.back();

  SetFont(cr, font * 1.15, true);
  SetColour(cr, kTitleText);
  for (size_t i = 0; i < titleLines.size(); ++i) {
    Text(cr, frame.left + gap, frame.top + gap + font * 1.1 + titleLine * static_cast<double>(i),
         titleLines[i], 0);
  }

  SetColour(cr, kPlotBackground);
  cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
  cairo_fill(cr);

  // Grid and labels.
  const double gridWidth = std::max(1.0, font / 12);
  // At least one tick apart, with about seven font sizes of room for a label pair.
  const double xStep =
      std::max(1.0, ChartNiceStep(xs.hi - xs.lo, std::max(2, int(plot.width / (font * 7)))));
  SetFont(cr, font, false);
  cairo_set_line_width(cr, gridWidth);
  for (double v : marks) {
    const double y = plot.Y(v);
    SetColour(cr, kGrid);
    cairo_move_to(cr, plot.left, y);
    cairo_line_to(cr, plot.left + plot.width, y);
    cairo_stroke(cr);
    SetColour(cr, kAxisText);
    Text(cr, plot.left - gap, y + font * 0.36, Trimmed(v, 2), 1);
  }
  const double below = plot.top + plot.height;
  // Starts at the first multiple of the step inside the range: from 12000 with a step of 50000
  // that is 50000. The tiny slack only makes up for rounding at the right end.
  for (double v = std::ceil(xs.lo / xStep) * xStep; v <= xs.hi + xStep * 1e-9; v += xStep) {
    const double x = plot.X(v);
    SetColour(cr, kGrid);
    cairo_move_to(cr, x, plot.top);
    cairo_line_to(cr, x, below);
    cairo_stroke(cr);
    SetColour(cr, kAxisText);
    Text(cr, x, below + font * 1.2, ChartTickLabel(v, xs.hi), 0.5);
    Text(cr, x, below + font * 2.3, ChartMinutesLabel(v), 0.5);
  }
  SetFont(cr, font * 0.9, false);
  Text(cr, plot.left + plot.width / 2, below + font * 3.6, kChartTimeAxisName, 0.5);
  const std::string countAxis = frame.logarithmic ? frame.yName + " (logarithmic)" : frame.yName;
  cairo_save(cr);
  cairo_move_to(cr, frame.left + gap + font * 0.9, plot.top + plot.height / 2);
  cairo_rotate(cr, -M_PI / 2);
  // Rotating leaves the current point where it is but turns the axes, so going back half the
  // text's width moves down the page and centres the name.
  cairo_rel_move_to(cr, -TextWidth(cr, countAxis) / 2, 0);
  cairo_show_text(cr, countAxis.c_str());
  cairo_restore(cr);

  // The data, inside the plot area but for half a line's width at every
  // edge, so that a line along an edge (a full world on the top one, an
  // extinct diet on the axis) is drawn whole.
  const double lineWidth = std::max(1.0, font / 8);
  cairo_save(cr);
  cairo_rectangle(cr, plot.left - lineWidth, plot.top - lineWidth, plot.width + 2 * lineWidth,
                  plot.height + 2 * lineWidth);
  cairo_clip(cr);
  // All bands come before any line, so that no series' shading covers another's line.
  for (const ChartSeries& s : series) {
    if (!s.low.empty() && !s.high.empty()) DrawBand(cr, plot, s);
  }
  for (const ChartSeries& s : series) DrawLine(cr, plot, s, lineWidth);
  cairo_restore(cr);

  if (legendHeight > 0) {
    LegendRows(cr, legendLeft, frame.top + titleHeight - gap * 0.3, legendWidth, series, frame.note,
               font, true);
  }
  cairo_restore(cr);
}

std::string FinishPng(cairo_t* cr, cairo_surface_t* surface) {
  std::string png;
  // An error on a cairo context sticks, so this one check covers all the drawing calls before it.
  const bool ok =
      cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_write_to_png_stream(surface, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ok ? png : std::string();
}
