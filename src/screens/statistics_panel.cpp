// The statistics panel: the census's population lines at the bottom of the
// screen.  The census calls it on the first census of each tick while the
// simulation runs; it draws only the lines whose numbers differ from what it
// last drew, then remembers the numbers.
#include <string>

#include "gfx/fonts.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "sim/census_state.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

// Padding to four digits keeps the text the same width, so a smaller number fully covers the
// larger one before it: 7 is drawn as "0007".
std::string Count(int value) {
  return ZeroPad(value, 4);
}
// Counts 1024 ticks as a minute and drops the remainder: 5000 ticks give "04".
std::string Minutes(int32_t ticks) {
  return ZeroPad(ticks / 1024, 2);
}

// The viewport screen's three lines in font 3.
void DrawViewportLines(bool totalChanged, bool dietsChanged) {
  World& world = ProgramWorld();
  constexpr int kFont = 3, kColour = 10;
  if (totalChanged) {
    TextScreenOnBlack(
        1, 173,
        "Population: " + Count(world.Census.Population) + " (" + Count(world.Census.PopMax) + ")",
        kColour, kFont);
  }
  // One changed diet count redraws both lines. The lifespan limits are not compared themselves, so
  // their line is refreshed only along with the counts.
  if (dietsChanged) {
    TextScreenOnBlack(1, 180,
                      "Pop: H:" + Count(world.Census.PopHerb) +
                          " C:" + Count(world.Census.PopCarn) +
                          " O:" + Count(world.Census.PopOmni) + " A:" + Count(world.Census.PopAbno),
                      kColour, kFont);
    const int32_t* limit = world.Census.LifespanLimit;  // by Diet code: A, H, C, O
    TextScreenOnBlack(1, 187,
                      "Lifespan:  H:" + Minutes(limit[1]) + " C:" + Minutes(limit[2]) +
                          " O:" + Minutes(limit[3]) + " A:" + Minutes(limit[0]) + " min",
                      kColour, kFont);
  }
}

}  // namespace

void DrawStatisticsPanel() {
  World& world = ProgramWorld();
  // The remembered numbers live in the census, not here, so that SetUpViewScreen and DrawMapMode
  // can change them to force a redraw after wiping the screen.
  int16_t* shown = world.Census.ShownCounts;
  const bool populationChanged = world.Census.Population != shown[kShownTotal];
  const bool maxChanged = world.Census.PopMax != shown[kShownMax];
  const bool carnChanged = world.Census.PopCarn != shown[kShownCarn];
  const bool herbChanged = world.Census.PopHerb != shown[kShownHerb];
  const bool omniChanged = world.Census.PopOmni != shown[kShownOmni];
  const bool abnoChanged = world.Census.PopAbno != shown[kShownAbno];
  if (!(populationChanged || maxChanged || carnChanged || herbChanged || omniChanged ||
        abnoChanged)) {
    return;
  }

  if (Shell.ViewMode == 0 && Shell.GraphicsOn) {
    // Population and its maximum share one line, so a change in either redraws it.
    DrawViewportLines(populationChanged || maxChanged,
                      carnChanged || herbChanged || omniChanged || abnoChanged);
  } else if (Shell.GraphicsOn || (world.TickCount & 31) == 0) {
    constexpr int kFont = 1, kY = 182;
    // The colours 15, 12, 14 and 8 match DietMapColour, so the row doubles as a key to the live
    // map.
    if (herbChanged) TextScreenOnBlack(1, kY, "Herb: " + Count(world.Census.PopHerb), 15, kFont);
    if (carnChanged) TextScreenOnBlack(67, kY, "Carn: " + Count(world.Census.PopCarn), 12, kFont);
    if (omniChanged) TextScreenOnBlack(133, kY, "Omni: " + Count(world.Census.PopOmni), 14, kFont);
    if (abnoChanged) TextScreenOnBlack(200, kY, "Abno: " + Count(world.Census.PopAbno), 8, kFont);
    // The live map view gets no total; Watch mode and the graphics-off screen do.
    if (populationChanged && (Shell.ViewMode == 2 || !Shell.GraphicsOn)) {
      TextScreenOnBlack(264, kY, "Total: " + Count(world.Census.Population), 10, kFont);
    }
  }

  shown[kShownTotal] = world.Census.Population;
  // Stored even where the one-row layout does not show it; otherwise a new maximum would get past
  // the early return on every later call.
  shown[kShownMax] = world.Census.PopMax;
  shown[kShownCarn] = world.Census.PopCarn;
  shown[kShownHerb] = world.Census.PopHerb;
  shown[kShownOmni] = world.Census.PopOmni;
  shown[kShownAbno] = world.Census.PopAbno;
}
