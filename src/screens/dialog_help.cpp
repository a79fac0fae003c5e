// The help screen (F3): the list of command keys.
#include "gfx/fonts.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "screens/dialog_frame.h"
#include "screens/dialogs.h"
#include "sim/world.h"

namespace {

// Key names padded to 11 characters, then "= " and what the key does.
const char* const kHelpTitle = "           --==  Keyboard  Commands  ==--";
// Drawn from y = 42 in steps of 9, so these thirteen rows end at 42 + 12 * 9 = 150; a fourteenth
// would start at 159, close to the button centred on y = 165.
const char* const kHelpLines[] = {
    "ESC        = Quit and Save",
    "M          = Look at the Map",
    "W          = Watch-mode (real-time map, graphs, etc)",
    "SPACEBAR   = Toggle critters in the map-mode",
    "[,]        = Flip through the tracking list",
    "ENTER      = Turn off tracking",
    "T          = Toggle timing control on/off (for speed)",
    "G          = Toggle graphics on/off (for speed)",
    "CURSORS    = Scroll the viewport around",
    "F1         = Info about this program",
    "F2         = Display free-memory",
    "F3         = This help screen",
    "F4         = Configuration Options",
};

// The size 5 is repeated in ShowHelp's RandomInt call, so change both together; a caption may have
// at most 31 characters.
const char* const kHelpCaptions[5] = {"OK, I got it!", "Whatever", "I understand", "Yah, OK",
                                      "Let's go!"};

}  // namespace

void ShowHelp() {
  World& world = ProgramWorld();
  OpenDialogFrame({20, 20, 300, 180});
  TextScreen(30, 27, kHelpTitle, 11, 1);
  int y = 42;
  for (const char* line : kHelpLines) {
    TextScreen(30, y, line, 11, 1);
    y += 9;
  }
  PrepareDialogButtons();
  // The hot key is Enter, so a click on the button comes back from the wait as Enter, which is a
  // closing key; the click needs no handling of its own.
  AddButton(159, 165, 37, kKeyEnter, kHelpCaptions[RandomInt(world, 5)], 7, 1);
  ShowPointer();
  WaitForClosingKey();
  CloseDialogFrame();
}
