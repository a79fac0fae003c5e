// The population chart: it draws only inside its frame, puts each series
// where its values say, shades bands, survives degenerate input and draws the
// same pixels every time.
#include "experiment/population_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kUntouched = 0xFF00FF;  // not a colour the chart uses

class Canvas {
 public:
  Canvas(int w, int h)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)),
        cr_(cairo_create(surface_)) {
    cairo_set_source_rgb(cr_, 1, 0, 1);
    cairo_paint(cr_);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() { return cr_; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  uint32_t At(int x, int y) {
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v & 0xFFFFFF;
  }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> all;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) all.push_back(At(x, y));
    }
    return all;
  }
  // The highest row (smallest y) of column x whose pixel is near the colour
  // (lines are anti-aliased); -1 if none.
  int TopRowNear(uint32_t rgb, int x, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint32_t p = At(x, y);
      int distance = 0;
      for (int shift : {0, 8, 16}) {
        distance +=
            std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF));
      }
      if (distance < 200) return y;  // at least about half covered
    }
    return -1;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

ChartSeries Flat(const std::string& label, uint32_t rgb, double value, int points = 50) {
  ChartSeries s{label, rgb, {}, {}, {}, {}};
  for (int i = 0; i < points; ++i) {
    s.x.push_back(i * 1000.0);
    s.y.push_back(value);
  }
  return s;
}

TEST(PopulationChart, DrawsOnlyInsideItsFrameWhateverItIsGiven) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ChartSeries gappy = Flat("gappy", kChartCarnivore, 200);
  gappy.y[10] = nan;
  gappy.low.assign(gappy.x.size(), 100);
  gappy.high.assign(gappy.x.size(), 300);
  ChartSeries single{"one", kChartOmnivore, {5}, {7}, {}, {}};
  ChartSeries huge = Flat("huge", kChartTotal, 1e9);
  const std::vector<std::vector<ChartSeries>> inputs = {
      {}, {Flat("total", kChartTotal, 4000)}, {gappy, single}, {huge}, {single}};
  const ChartFrame frames[] = {{40, 30, 300, 200,
                                "a title much longer than the frame is wide, "
                                "so it has to wrap onto more lines",
                                true, false, "and a note"},
                               {40, 30, 1000, 600, "", false, true, ""},
                               {40, 30, 12, 9, "tiny", true, false, ""},
                               {40, 30, 0, 0, "", true, false, ""}};
  for (const ChartFrame& frame : frames) {
    for (const auto& series : inputs) {
      Canvas canvas(1100, 700);
      DrawPopulationChart(canvas.cr(), frame, series);
      ASSERT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
      int outside = 0;
      for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
          const bool inside = x >= frame.left && x < frame.left + frame.width && y >= frame.top &&
                              y < frame.top + frame.height;
          if (!inside && canvas.At(x, y) != kUntouched) ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << frame.width << "x" << frame.height << ", " << series.size();
      // The context is handed back as it came: no clip left behind.
      cairo_set_source_rgb(canvas.cr(), 0, 0, 0);
      cairo_rectangle(canvas.cr(), 0, 0, 1, 1);
      cairo_fill(canvas.cr());
      EXPECT_EQ(canvas.At(0, 0), 0u);
    }
  }
}

TEST(PopulationChart, LinesStandByTheirValuesAndBandsAreShaded) {
  // Small frames as a sheet of charts has them, and one as large as --plot.
  const ChartFrame frames[] = {{0, 0, 1200, 700, "run", true, false, ""},
                               {300, 200, 260, 170, "", false, false, ""}};
  for (const ChartFrame& frame : frames) {
    Canvas canvas(1200, 700);
    ChartSeries low = Flat("low", kChartCarnivore, 1000);
    ChartSeries high = Flat("high", kChartHerbivore, 3000);
    high.low.assign(high.x.size(), 2000);
    high.high.assign(high.x.size(), 3500);
    DrawPopulationChart(canvas.cr(), frame, {low, high});
    const int x0 = static_cast<int>(frame.left), y0 = static_cast<int>(frame.top);
    const int y1 = y0 + static_cast<int>(frame.height);
    const int column = x0 + static_cast<int>(frame.width * 0.7);  // right of the legend
    const int redTop = canvas.TopRowNear(kChartCarnivore, column, y0, y1);
    const int whiteTop = canvas.TopRowNear(kChartHerbivore, column, y0, y1);
    ASSERT_GE(redTop, 0);
    ASSERT_GE(whiteTop, 0);
    EXPECT_LT(whiteTop, redTop);  // 3000 stands above 1000
    // The counts from 0: 1000 is a third of the way from the axis to 3000.
    int axis = -1;  // the lowest row of the plot's own blue
    for (int y = y1 - 1; y >= y0 && axis < 0; --y) {
      if (canvas.At(column, y) == 0x000041) axis = y;
    }
    ASSERT_GT(axis, 0);
    EXPECT_NEAR(axis - redTop, (axis - whiteTop) / 3.0, 3.0);
    // The band between 2000 and 3500 is a tint of the line's colour over the plot.
    const int midBand = whiteTop + (axis - whiteTop) / 6;
    const uint32_t tint = canvas.At(column, midBand);
    EXPECT_NE(tint, 0x000041u);
    EXPECT_EQ(tint >> 16 & 0xFF, tint >> 8 & 0xFF);  // white over blue: grey-blue
  }
}

// Beside 4000 herbivores a diet of 5 lies on the linear axis; on the
// logarithmic one it stands well clear of it, below the 4000 by the ratio of
// their logarithms.
TEST(PopulationChart, ALogarithmicAxisLiftsASmallDietOffTheFloor) {
  for (const bool logarithmic : {false, true}) {
    Canvas canvas(800, 400);
    const ChartFrame frame{0, 0, 800, 400, "", false, logarithmic, ""};
    DrawPopulationChart(canvas.cr(), frame,
                        {Flat("many", kChartHerbivore, 4000), Flat("few", kChartCarnivore, 5)});
    const int column = 500;
    int axis = -1;
    for (int y = 399; y >= 0 && axis < 0; --y) {
      if (canvas.At(column, y) == 0x000041) axis = y;
    }
    const int many = canvas.TopRowNear(kChartHerbivore, column, 0, 400);
    ASSERT_GE(many, 0);
    const int few = canvas.TopRowNear(kChartCarnivore, column, many + 4, 400);  // below the 4000
    ASSERT_GT(axis, 0);
    ASSERT_GE(few, 0);
    const double height = axis - many;  // from the axis up to 4000
    if (logarithmic) {
      EXPECT_NEAR((axis - few) / height, std::log10(6) / std::log10(4001), 0.03);
    } else {
      EXPECT_LT(axis - few, 4);
    }
  }
}

TEST(PopulationChart, ALongTitleWrapsAndKeepsEveryWord) {
  Canvas canvas(300, 200);
  cairo_select_font_face(canvas.cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(canvas.cr(), 12);
  const std::string title =
      "Larvium, seed 7, ticks 0 to 20000: min-herbivores=5, min-carnivores=1, "
      "herb-lifespan-min=3, a-word-far-too-long-for-the-width-of-the-chart-it-stands-over end";
  const std::vector<std::string> lines = ChartTitleLines(canvas.cr(), title, 200);
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (const std::string& line : lines) {
    joined += (joined.empty() ? "" : " ") + line;
    cairo_text_extents_t e;
    cairo_text_extents(canvas.cr(), line.c_str(), &e);
    if (line.find(' ') != std::string::npos) {
      EXPECT_LE(e.x_advance, 200) << line;
    }
  }
  EXPECT_EQ(joined, title);
}

TEST(PopulationChart, SameInputSamePixels) {
  auto draw = [] {
    Canvas canvas(640, 400);
    ChartSeries s = Flat("total", kChartTotal, 0);
    for (size_t i = 0; i < s.y.size(); ++i) s.y[i] = 40.0 * static_cast<double>(i * i % 97);
    DrawPopulationChart(canvas.cr(), {10, 10, 600, 380, "seed 7", true, false, ""}, {s});
    return canvas.Pixels();
  };
  EXPECT_EQ(draw(), draw());
}

TEST(PopulationChart, AxisSteps) {
  struct Case {
    double span;
    int ticks;
    double step;
  } cases[] = {{4000, 5, 1000}, {3999, 8, 500}, {200000, 10, 20000}, {1, 4, 0.5}, {7, 3, 5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ChartNiceStep(c.span, c.ticks), c.step) << c.span;
  struct Label {
    double ticks, axisMax;
    const char* tick;
    const char* minutes;
  } labels[] = {
      // A minute is the lifespans' 1024 ticks.
      {0, 20000, "0", "0 min"},       {5000, 9000, "5000", "4.9 min"},
      {5000, 20000, "5k", "4.9 min"}, {50000, 200000, "50k", "49 min"},
      {200000, 2e5, "200k", "3.3 h"}, {1500000, 2e7, "1.5M", "24.4 h"},
      {1024, 2000, "1024", "1 min"},  {4294967296.0 + 2048, 5e9, "4294.97M", "69905.1 h"}};
  for (const Label& l : labels) {
    EXPECT_EQ(ChartTickLabel(l.ticks, l.axisMax), l.tick) << l.ticks;
    EXPECT_EQ(ChartMinutesLabel(l.ticks), l.minutes) << l.ticks;
  }
}

}  // namespace
