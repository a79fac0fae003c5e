// The two ends of a simulation: the extinction stop and the shutdown that
// saves the world.
#include "gfx/fonts.h"
#include "gfx/graphics_lib.h"
#include "platform/platform.h"
#include "program/fatal.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "text/format.h"

void ExtinctionStop() {
  Shell.CrittersShown = true;
  DrawMapMode();
  const std::string text =
      "Everything is extinct. Sim-Stop: " + LeftStr(TimeText(), 8) + " " + DateText();
  TextScreen(0, 192, text, 10, 1);
  Plat().DrainKeyboard();
  for (;;) {
    const int key = ReadKeyUpper();
    if (key == kKeyEnter || key == kKeyEsc) break;
  }
  Plat().DrainKeyboard();
}

void ShutDown() {
  std::string error;
  const bool saved = SaveWorld(&error);
  ClearDevice();
  CloseGraph();
  Platform& p = Plat();
  if (!Run.afterGraphicsMessage.empty()) p.ConsoleWrite(Run.afterGraphicsMessage);
  if (!saved) {
    // The message names the file and the cause; the exit code tells too.
    p.ErrorWrite(error + "\n");
  }
  p.SetConsoleColour(10);
  p.ConsoleWrite(std::string(kBannerLine) + "\n");
  p.SetConsoleColour(7);
  p.DrainKeyboard();
  ExitProgram(saved && !Run.laterFailure ? 0 : 1);
}
