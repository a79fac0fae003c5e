// The about box (F1, or a click in the top-left corner) and the free-memory
// box (F2).
#include <algorithm>
#include <cstdint>

#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "screens/dialog_frame.h"
#include "screens/dialogs.h"
#include "text/format.h"

void ShowAbout() {
  OpenDialogFrame({20, 50, 300, 125});
  DrawImageScreen(27, 57, Images.LogoImages[0]);
  static const char* const kLines[] = {
      "Thanx for taking the time to check out", "this nifty artificial life program! I",
      "had a lot of fun making it. You don't",  "need to feel guilty either, it's free!",
      "Don't forget you can hit F3 for help.",
  };
  int y = 57;
  for (const char* line : kLines) {
    TextScreen(105, y, line, 11, 1);
    y += 9;
  }
  TextScreen(105, 107, "Larvium v1.13", 10, 2);
  TextScreen(105, 113, "(c) 2026 The Larvium Team", 10, 2);
  PrepareDialogButtons();
  AddButton(64, 112, 37, kKeyEnter, "Thanks, Mira!", 7, 1);
  ShowPointer();
  WaitForClosingKey();
  CloseDialogFrame();
}

void ShowFreeMemory() {
  OpenDialogFrame({100, 70, 220, 110});
  // The box has room for seven digits after its label; more free memory than
  // that shows as 9999999, "at least this much".
  constexpr uint32_t kMostShown = 9999999;
  const uint32_t total = Plat().FreeMemoryTotal();
  const int32_t shown = static_cast<int32_t>(std::min<uint32_t>(total, kMostShown));
  TextScreen(110, 78, "Free Memory: " + ZeroPad(shown, 7), 11, 1);
  PrepareDialogButtons();
  AddButton(159, 96, 37, kKeyEnter, "*yawn*", 7, 1);
  ShowPointer();
  WaitForClosingKey();
  CloseDialogFrame();
}
