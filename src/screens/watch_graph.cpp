// The Watch-mode plot: the population of each diet and of all bugs, one
// column per history sample, newest at the right, drawn over a grid.

#include <algorithm>
#include <cstdint>

#include "gfx/blitter.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "sim/census_state.h"
#include "sim/world.h"

namespace {

constexpr int kPlotLeft = 32;
constexpr int kPlotTop = 4;
constexpr int kPlotRight = 287;
constexpr int kPlotBottom = 131;
constexpr int kBackgroundColour = 16;
constexpr int kGridColour = 17;

// Series colours in history order: Abnormal, Herbivore, Carnivore, Omnivore, all.
constexpr int kSeriesColour[kHistorySeries] = {8, 15, 12, 14, 10};

// 32 bugs per row of the 128-row plot.
int PlotValue(uint16_t sample) {
  return std::min(127, sample / 32);
}

void DrawSeries(const uint16_t* samples, int colour) {
  for (int q = 0; q < kHistorySamples; ++q) {
    const int x = kPlotRight - q;
    const int v = PlotValue(samples[q]);
    const int w = q == 0 ? v : PlotValue(samples[q - 1]);
    // Each column joins its own value to one row short of its newer
    // neighbour's, so the columns together draw a connected line.
    if (w == v) {
      PutPixelBack(x, kPlotBottom - v, colour);
    } else if (w < v) {
      FillBoxBack(x, kPlotBottom - v, x, kPlotBottom - 1 - w, colour);
    } else {
      FillBoxBack(x, kPlotBottom + 1 - w, x, kPlotBottom - v, colour);
    }
  }
}

}  // namespace

void DrawWatchGraph() {
  World& world = ProgramWorld();
  FillBoxBack(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, kBackgroundColour);
  for (int s = 0; s <= 7; ++s) {
    FillBoxBack(kPlotLeft + 32 * s, kPlotTop, kPlotLeft + 32 * s, kPlotBottom, kGridColour);
  }
  for (int s = 0; s <= 4; ++s) {
    const int row = kPlotBottom - (1000 * s) / 32;
    FillBoxBack(kPlotLeft, row, kPlotRight, row, kGridColour);
  }
  const auto& history =
      Shell.WatchTimeScale == 0 ? world.Census.PopHistoryLinear : world.Census.PopHistoryLog;
  for (int s = 0; s < kHistorySeries; ++s) DrawSeries(history[s], kSeriesColour[s]);
  CopyBackToScreen(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom);
}
