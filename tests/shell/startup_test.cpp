// Start-up's BUGTEST pages, and the view a new world starts with.
#include "files/resources.h"
#include "program/shell_state.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "shell_fixture.h"

namespace {

using StartUpTest = ShellTest;

TEST_F(StartUpTest, EightBugTestPagesEachEndedByOneKeyByte) {
  // Sprite set s carries 1 + s in its top-left pixel (below 64: not tinted);
  // each page shows one set in all 64 colours, so the last page shows set 7,
  // its body pixels 253 tinted by 67 for colour code 0 and 70 for code 1.
  for (int k = 0; k < 64; ++k) Images.BugSprites[k].pixels[0] = static_cast<uint8_t>(1 + k / 8);
  for (int i = 0; i < 6; ++i) platform.PushKey('a');
  platform.PushExtended(kScanF1);  // two bytes, two pages
  platform.PushKey('Z');
  ShowBugTestPages();
  EXPECT_EQ(platform.KeysWaiting(), 1u);  // the Z is left
  EXPECT_EQ(platform.screen[2 * 320 + 2], 8);
  EXPECT_EQ(platform.screen[2 * 320 + 3], (253 + 67) % 256);
  EXPECT_EQ(platform.screen[2 * 320 + 19], (253 + 70) % 256);
}

// The view is the interface's, so the shell, not world generation, starts a
// new world's view afresh: nothing tracked, the viewport, the hours scale.
TEST_F(StartUpTest, ANewWorldIsShownFromItsStart) {
  Shell.TrackedBug = 17;
  Shell.ViewMode = 2;
  Shell.WatchTimeScale = 1;
  GenerateNewWorld();  // the headless key read answers Enter: the first offer is kept
  EXPECT_EQ(Shell.TrackedBug, 0);
  EXPECT_EQ(Shell.ViewMode, 0);
  EXPECT_EQ(Shell.WatchTimeScale, 0);
  EXPECT_EQ(world.Census.Population, 500);
}

}  // namespace
