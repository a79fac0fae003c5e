// The Configuration Options Menu (F4): fourteen parameter lines, each with a
// "-" and a "+" button whose hot keys are the same keys the keyboard uses.
// Every change goes straight into the simulation's parameters.
#include <cmath>
#include <string>

#include "gfx/fonts.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "screens/dialog_frame.h"
#include "screens/dialogs.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

// Picks the suffix LineText writes; kMaxMinutes also changes the number, since its field holds a
// span above the minimum and not the maximum itself.
enum class Shown { kPercent, kMinutes, kMaxMinutes, kPlain };

struct ConfigLine {
  int x, y;
  const char* label;
  Shown shown;
  int digits;
  char lower, raise;  // hot keys of the "-" and "+" buttons
  // Finds the field in the configuration it is handed, so the constant table holds no pointer into
  // a particular world.
  int16_t* (*field)(SimConfig&);
  // The limits apply to the stored field, not to the number shown: a lifespan range of 4..75 over
  // a minimum of 1..15 shows as 5..90, which still fits two digits.
  int step, lo, hi;
  int diet;  // for the maximum lifespan lines: the diet whose minimum is added
};

// Diet codes: 0 Abnormal, 1 Herbivore, 2 Carnivore, 3 Omnivore.
const ConfigLine kLines[14] = {
    {55, 43, "Minimum Herbivores: ", Shown::kPercent, 2, '[', ']',
     [](SimConfig& c) { return &c.minHerbPercent; }, 1, 0, 20, 0},
    {190, 43, "Minimum Carnivores: ", Shown::kPercent, 2, '{', '}',
     [](SimConfig& c) { return &c.minCarnPercent; }, 1, 0, 20, 0},
    {55, 58, "Min Herb. Lifespan: ", Shown::kMinutes, 2, '<', '>',
     [](SimConfig& c) { return &c.lifespanMin[1]; }, 1, 1, 15, 1},
    {190, 58, "Max Herb. Lifespan: ", Shown::kMaxMinutes, 2, '1', '2',
     [](SimConfig& c) { return &c.lifespanRange[1]; }, 1, 4, 75, 1},
    {55, 68, "Min Carn. Lifespan: ", Shown::kMinutes, 2, ',', '.',
     [](SimConfig& c) { return &c.lifespanMin[2]; }, 1, 1, 15, 2},
    {190, 68, "Max Carn. Lifespan: ", Shown::kMaxMinutes, 2, '3', '4',
     [](SimConfig& c) { return &c.lifespanRange[2]; }, 1, 4, 75, 2},
    {55, 78, "Min Omni. Lifespan: ", Shown::kMinutes, 2, '(', ')',
     [](SimConfig& c) { return &c.lifespanMin[3]; }, 1, 1, 15, 3},
    {190, 78, "Max Omni. Lifespan: ", Shown::kMaxMinutes, 2, '5', '6',
     [](SimConfig& c) { return &c.lifespanRange[3]; }, 1, 4, 75, 3},
    {55, 88, "Min Abno. Lifespan: ", Shown::kMinutes, 2, '_', '=',
     [](SimConfig& c) { return &c.lifespanMin[0]; }, 1, 1, 15, 0},
    {190, 88, "Max Abno. Lifespan: ", Shown::kMaxMinutes, 2, '7', '8',
     [](SimConfig& c) { return &c.lifespanRange[0]; }, 1, 4, 75, 0},
    {55, 103, "Herb. Incubation: ", Shown::kPlain, 3, 'A', 'B',
     [](SimConfig& c) { return &c.incubation[1]; }, 10, 10, 500, 1},
    {190, 103, "Omni. Incubation: ", Shown::kPlain, 3, 'E', 'F',
     [](SimConfig& c) { return &c.incubation[3]; }, 10, 10, 500, 3},
    {55, 113, "Carn. Incubation: ", Shown::kPlain, 3, 'C', 'D',
     [](SimConfig& c) { return &c.incubation[2]; }, 10, 10, 500, 2},
    {190, 113, "Abno. Incubation: ", Shown::kPlain, 3, 'G', 'H',
     [](SimConfig& c) { return &c.incubation[0]; }, 10, 10, 500, 0},
};

const char* const kConfigCaptions[5] = {"This will do", "Good enough", "Whatever",
                                        "I hope this works", "OK, let's go!"};

std::string LineText(const ConfigLine& line) {
  World& world = ProgramWorld();
  SimConfig& c = world.Config;
  int value = *line.field(c);
  // With a minimum of 10 and a stored range of 30 the line shows 40.
  if (line.shown == Shown::kMaxMinutes) value += c.lifespanMin[line.diet];
  std::string text = line.label + ZeroPad(value, line.digits);
  if (line.shown == Shown::kPercent) text += "%";
  if (line.shown == Shown::kMinutes || line.shown == Shown::kMaxMinutes) text += " min";
  return text;
}

// Redraws all the lines, not just the changed one, because a new minimum lifespan also moves the
// maximum shown beside it.
void DrawConfigLines() {
  HidePointer();
  for (const ConfigLine& line : kLines)
    TextScreenOnColour(line.x, line.y, LineText(line), 10, 1, 3);
  ShowPointer();
}

// The "-" and "+" buttons stand left of each line.
int ButtonXOf(const ConfigLine& line) {
  // Both columns of the table, x = 55 and x = 190, get their "-" button 20 pixels to the left of
  // the label.
  return line.x == 55 ? 35 : 170;
}

}  // namespace

// For example, 1638 ticks are 1.5 minutes and show as 2, and 2730 ticks are 2.5 minutes and show
// as 2 as well.
std::string ConfigurationCycleLine(uint32_t tickCount) {
  // 1092 ticks are one minute at 18.2 ticks a second; halves go to the even
  // neighbour (the default rounding mode).
  const int minutes = static_cast<int>(std::nearbyint(static_cast<double>(tickCount) / 1092.0));
  // The count goes past the 32-bit signed range of IntToStr on a long run.
  return "Cycle: " + std::to_string(tickCount) + " (roughly " + IntToStr(minutes) +
         " min of sim time)";
}

// Hot keys are unique across the table, so the first match settles it; a key that belongs to no
// line changes nothing. Letter keys must come in upper case, as WaitForButton delivers them.
void ApplyConfigurationKey(int key) {
  World& world = ProgramWorld();
  for (const ConfigLine& line : kLines) {
    int16_t* field = line.field(world.Config);
    if (key == static_cast<unsigned char>(line.lower)) {
      // The limit is tested before the step, so an incubation of 20 goes to 10 and then stays
      // there.
      if (*field > line.lo) *field = static_cast<int16_t>(*field - line.step);
      return;
    }
    if (key == static_cast<unsigned char>(line.raise)) {
      if (*field < line.hi) *field = static_cast<int16_t>(*field + line.step);
      return;
    }
  }
}

void ShowConfiguration() {
  World& world = ProgramWorld();
  OpenDialogFrame({20, 20, 300, 170});
  TextScreen(30, 27, "       --==  Configuration Options Menu  ==--", 11, 1);
  const std::string cycle = ConfigurationCycleLine(world.TickCount);
  // Centres the line on x = 160, counting 5 pixels a character: 39 characters give 160 - 97 = 63.
  TextScreen(160 - 5 * static_cast<int>(cycle.size()) / 2, 130, cycle, 14, 1);
  PrepareDialogButtons();
  // The caption is drawn with the world's random numbers, so opening this menu counts among the
  // user's actions that shape a seeded run.
  AddButton(159, 156, 47, kKeyEnter, kConfigCaptions[RandomInt(world, 5)], 7, 1);
  for (const ConfigLine& line : kLines) {
    const int bx = ButtonXOf(line);
    // The button carries the line's hot key, so a click comes back from WaitForButton as the same
    // key code as typing it, and ApplyConfigurationKey needs no case for the mouse.
    AddButton(bx, line.y + 2, 5, static_cast<uint8_t>(line.lower), "-", 7, 3);
    AddButton(bx + 12, line.y + 2, 5, static_cast<uint8_t>(line.raise), "+", 7, 3);
  }
  ShowPointer();
  int key = 0;
  do {
    // Drawing at the top of the loop shows the starting values first and then the result of each
    // key before the next wait.
    DrawConfigLines();
    int x = 0, y = 0;
    bool clicked = false;
    WaitForButton(&x, &y, &clicked, &key);
    ApplyConfigurationKey(key);
  } while (!IsClosingKey(key));
  CloseDialogFrame();
}
