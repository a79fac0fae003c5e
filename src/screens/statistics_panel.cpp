// The statistics panel: the census's population lines at the bottom of the
// screen.  The census calls it on the first census of each tick while the
// simulation runs; it draws only the lines whose numbers differ from what it
// last drew, then remembers the numbers.
#include <string>

#include "gfx/fonts.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "sim/census_state.h"
#include "text/format.h"

namespace {

std::string Count(int value) {
  return ZeroPad(value, 4);
}
std::string Minutes(int32_t ticks) {
  return ZeroPad(ticks / 1024, 2);
}

// The viewport screen's three lines in font 3.
void DrawViewportLines(bool totalChanged, bool dietsChanged) {
  constexpr int kFont = 3, kColour = 10;
  if (totalChanged) {
    TextScreenOnBlack(1, 173,
                      "Population: " + Count(Census.Population) + " (" + Count(Census.PopMax) + ")",
                      kColour, kFont);
  }
  if (dietsChanged) {
    TextScreenOnBlack(1, 180,
                      "Pop: H:" + Count(Census.PopHerb) + " C:" + Count(Census.PopCarn) +
                          " O:" + Count(Census.PopOmni) + " A:" + Count(Census.PopAbno),
                      kColour, kFont);
    const int32_t* limit = Census.LifespanLimit;  // by Diet code: A, H, C, O
    TextScreenOnBlack(1, 187,
                      "Lifespan:  H:" + Minutes(limit[1]) + " C:" + Minutes(limit[2]) +
                          " O:" + Minutes(limit[3]) + " A:" + Minutes(limit[0]) + " min",
                      kColour, kFont);
  }
}

}  // namespace

void DrawStatisticsPanel() {
  int16_t* shown = Census.ShownCounts;
  const bool populationChanged = Census.Population != shown[kShownTotal];
  const bool maxChanged = Census.PopMax != shown[kShownMax];
  const bool carnChanged = Census.PopCarn != shown[kShownCarn];
  const bool herbChanged = Census.PopHerb != shown[kShownHerb];
  const bool omniChanged = Census.PopOmni != shown[kShownOmni];
  const bool abnoChanged = Census.PopAbno != shown[kShownAbno];
  if (!(populationChanged || maxChanged || carnChanged || herbChanged || omniChanged ||
        abnoChanged)) {
    return;
  }

  if (Shell.ViewMode == 0 && Shell.GraphicsOn) {
    DrawViewportLines(populationChanged || maxChanged,
                      carnChanged || herbChanged || omniChanged || abnoChanged);
  } else if (Shell.GraphicsOn || (Shell.TickCount & 31) == 0) {
    constexpr int kFont = 1, kY = 182;
    if (herbChanged) TextScreenOnBlack(1, kY, "Herb: " + Count(Census.PopHerb), 15, kFont);
    if (carnChanged) TextScreenOnBlack(67, kY, "Carn: " + Count(Census.PopCarn), 12, kFont);
    if (omniChanged) TextScreenOnBlack(133, kY, "Omni: " + Count(Census.PopOmni), 14, kFont);
    if (abnoChanged) TextScreenOnBlack(200, kY, "Abno: " + Count(Census.PopAbno), 8, kFont);
    if (populationChanged && (Shell.ViewMode == 2 || !Shell.GraphicsOn)) {
      TextScreenOnBlack(264, kY, "Total: " + Count(Census.Population), 10, kFont);
    }
  }

  shown[kShownTotal] = Census.Population;
  shown[kShownMax] = Census.PopMax;
  shown[kShownCarn] = Census.PopCarn;
  shown[kShownHerb] = Census.PopHerb;
  shown[kShownOmni] = Census.PopOmni;
  shown[kShownAbno] = Census.PopAbno;
}
