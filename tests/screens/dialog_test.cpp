/*
 * Runs the dialogs on a headless platform, with input queued at future times before the call that
 * shows a dialog, because that call returns once the dialog has closed. The fixture's platform
 * copies the visible screen at each key read, so its snapshots show the dialog while it waits, and
 * platform.screen afterwards shows what closing left behind. Text is read back by position and
 * colour from glyphs that encode their own character codes. The configuration tests also check the
 * world's settings and the button table, which stays filled after the menu closes. Event times
 * start from NowMs because the clock runs on from one dialog to the next.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "dialog_fixture.h"
#include "screens/built_data.h"

namespace {

using Dialogs = DialogTest;

struct DialogCase {
  const char* name;
  std::function<void()> show;
  int closeX, closeY;  // the closing button
};
// Five tests loop over this table, so a dialog added here must close on the shared keys, a click
// and a quit request, and restore the screen.
const DialogCase kDialogs[] = {
    {"about", ShowAbout, 64, 112},
    {"free memory", ShowFreeMemory, 159, 96},
    {"help", ShowHelp, 159, 165},
    {"configuration", ShowConfiguration, 159, 156},
};

TEST_F(Dialogs, EachClosingKeyClosesEachDialogAndRestoresTheScreen) {
  for (const DialogCase& d : kDialogs) {
    for (int key : {kKeyEnter, kKeyEsc, kKeySpace}) {
      // Neighbouring pixels of the pattern differ by 13 and neighbouring rows by 64 (320 * 13
      // modulo 256), so a background put back one column or row off does not match.
      FillScreenPattern();
      std::vector<uint8_t> before(platform.screen, platform.screen + kScreenBytes);
      // Emptied so that a size of one means the first key read closed this dialog.
      platform.screens.clear();
      platform.PushKey(key, platform.NowMs() + 100);
      d.show();
      ASSERT_EQ(platform.screens.size(), 1u) << d.name << " key " << key;
      // Snapshots hold 64000 bytes but the saved copy holds kScreenBytes, so the copy is cut to
      // the same length; vectors of different sizes would compare unequal even if nothing was
      // drawn.
      EXPECT_NE(platform.screens[0], std::vector<uint8_t>(before.begin(), before.begin() + 64000))
          << d.name << ": nothing was drawn";
      EXPECT_TRUE(std::equal(before.begin(), before.begin() + 64000, platform.screen))
          << d.name << " key " << key;
      EXPECT_TRUE(Gfx.PointerHidden) << d.name;
      EXPECT_FALSE(platform.mouse.Visible()) << d.name;
      // The driver counts two horizontal units per pixel, so 8 to 332 is pixel columns 4 to 166;
      // rows map one to one.
      EXPECT_EQ(platform.mouse.xMin(), 8) << d.name;
      EXPECT_EQ(platform.mouse.xMax(), 332) << d.name;
      EXPECT_EQ(platform.mouse.yMin(), 4) << d.name;
      EXPECT_EQ(platform.mouse.yMax(), 166) << d.name;
    }
  }
}

TEST_F(Dialogs, ClicksBesideTheButtonsKeepTheDialogOpen) {
  for (const DialogCase& d : kDialogs) {
    const double t = platform.NowMs();
    // Click releases about 71 ms after the press (five frames at 70 a second), so this click is
    // over by t + 121, before the next press at t + 150.
    Click(2, 2, t + 50, 2);          // right click: 255
    Click(2, 198, t + 150, 1);       // left click: 0
    platform.PushKey('Q', t + 250);  // not a closing key either
    platform.PushKey(kKeyEsc, t + 400);
    platform.screens.clear();
    d.show();
    // The clicks cause no key read, so two snapshots mean that Q was read and ignored and that ESC
    // then closed the dialog.
    EXPECT_EQ(platform.screens.size(), 2u) << d.name;  // Q, then ESC
    EXPECT_GE(platform.NowMs(), t + 400) << d.name;
  }
}

TEST_F(Dialogs, ThePointerMovesFreelyWhileADialogIsOpen) {
  for (const DialogCase& d : kDialogs) {
    ConfinePointer(4, 4, 166, 166);
    platform.PushMouse(319, 199, 0, platform.NowMs() + 20);
    platform.PushKey(kKeyEsc, platform.NowMs() + 100);
    d.show();
    // Confined to the viewport only after the dialog closed.
    int b, x, y;
    platform.mouse.Read(&b, &x, &y);
    // Without limits the far corner would read as 638, 199 in driver units; 332 and 166 show that
    // the viewport limits are in force again.
    EXPECT_EQ(x, 332) << d.name;
    EXPECT_EQ(y, 166) << d.name;
  }
}

TEST_F(Dialogs, ClickingTheButtonClosesEachDialog) {
  for (const DialogCase& d : kDialogs) {
    const double t = platform.NowMs();
    Click(d.closeX, d.closeY, t + 50);
    // A fallback: if the click fails, ESC ends the dialog and the time check below reports it,
    // instead of the test waiting forever.
    platform.PushKey(kKeyEsc, t + 5000);  // would close it much later
    d.show();
    EXPECT_LT(platform.NowMs(), t + 5000) << d.name;
    // The fallback ESC is still queued. Time has to pass its moment before the drain, or it would
    // arrive later and close the next dialog.
    platform.DelayMs(5000);
    platform.DrainKeyboard();
  }
}

TEST_F(Dialogs, AQuitRequestClosesEachDialog) {
  // One request has to serve all four dialogs, and no key is queued, so the request alone must end
  // each wait.
  platform.RequestQuit();
  for (const DialogCase& d : kDialogs) {
    FillScreenPattern();
    std::vector<uint8_t> before(platform.screen, platform.screen + 64000);
    d.show();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), platform.screen)) << d.name;
  }
}

TEST_F(Dialogs, FreeMemoryIsZeroPaddedToSevenDigits) {
  struct Case {
    uint32_t bytes;
    const char* shown;
  } cases[] = {{12345, "Free Memory: 0012345"},
               {9999999, "Free Memory: 9999999"},
               // More than the field holds: capped, the last digit inside the sunken field.
               {10000000, "Free Memory: 9999999"},
               {99999999, "Free Memory: 9999999"}};
  for (const Case& c : cases) {
    platform.freeMemory = c.bytes;
    platform.screens.clear();
    platform.PushKey(kKeyEsc, platform.NowMs() + 50);
    ShowFreeMemory();
    ASSERT_EQ(platform.screens.size(), 1u);
    // The label takes 13 characters and the number 7, so 20 cells of 5 pixels are read, columns
    // 110 to 209.
    const int n = static_cast<int>(std::string(c.shown).size());
    EXPECT_EQ(ReadText(platform.screens[0].data(), 110, 78, n, 5, 11), c.shown);
  }
}

// The shipped small logo shows whole in the about box: its last row ends
// above the button, which would otherwise cover the wordmark's foot.
TEST_F(Dialogs, AboutBoxShowsTheWholeShippedLogo) {
  // The real images replace test data here, so the box is compared pixel by pixel rather than read
  // as text.
  ASSERT_NO_FATAL_FAILURE(LoadBuiltDataFiles());
  const ImageRec& logo = Images.LogoImages[0];
  platform.PushKey(kKeyEsc, platform.NowMs() + 50);
  ShowAbout();
  ASSERT_EQ(platform.screens.size(), 1u);
  const uint8_t* shown = platform.screens[0].data();
  int hidden = 0;
  // The logo's top left corner belongs at (27, 57); a pixel counts as hidden when the screen shows
  // another colour there.
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x)
      hidden += shown[(57 + y) * 320 + 27 + x] != logo.pixels[y * logo.width() + x];
  EXPECT_EQ(hidden, 0) << "logo " << logo.width() << " x " << logo.height();
}

TEST_F(Dialogs, AboutAndHelpTexts) {
  platform.PushKey(kKeyEsc, 50);
  ShowAbout();
  // Snapshots are not cleared between the two dialogs, so back() picks the latest one.
  const uint8_t* about = platform.screens.back().data();
  EXPECT_EQ(ReadText(about, 105, 57, 38, 5, 11), "Thanx for taking the time to check out");
  EXPECT_EQ(ReadText(about, 105, 93, 37, 5, 11), "Don't forget you can hit F3 for help.");
  // This line is in a 4-wide font and colour 10; read with the wrong colour, its cells would come
  // back as blanks.
  EXPECT_EQ(ReadText(about, 105, 107, 13, 4, 10), "Larvium v1.13");

  platform.PushKey(kKeyEsc, platform.NowMs() + 50);
  ShowHelp();
  const uint8_t* help = platform.screens.back().data();
  EXPECT_EQ(ReadText(help, 30, 27, 41, 5, 11), "           --==  Keyboard  Commands  ==--");
  EXPECT_EQ(ReadText(help, 30, 42, 26, 5, 11), "ESC        = Quit and Save");
  EXPECT_EQ(ReadText(help, 30, 150, 34, 5, 11), "F4         = Configuration Options");
}

TEST_F(Dialogs, HelpCaptionIsChosenAtRandom) {
  const std::vector<std::string> captions = {"OK, I got it!", "Whatever", "I understand", "Yah, OK",
                                             "Let's go!"};
  std::set<std::string> seen;
  // If the five captions are equally likely, 40 openings miss one or more about 0.07 % of the time
  // (5 * 0.8^40).
  for (int i = 0; i < 40; ++i) {
    platform.PushKey(kKeyEsc, platform.NowMs() + 50);
    ShowHelp();
    ASSERT_TRUE(ButtonTable[1].used);
    EXPECT_NE(std::find(captions.begin(), captions.end(), ButtonTable[1].caption), captions.end())
        << ButtonTable[1].caption;
    seen.insert(ButtonTable[1].caption);
  }
  EXPECT_EQ(seen.size(), 5u);
}

class Configuration : public DialogTest {
 protected:
  // Runs the menu with the keys typed one after another, then ESC.
  void Type(const std::string& keys) {
    double t = platform.NowMs() + 50;
    for (char k : keys) {
      platform.PushKey(static_cast<unsigned char>(k), t);
      t += 50;
    }
    platform.PushKey(kKeyEsc, t);
    // Each snapshot is taken before its key is handled, so screens[k] shows the menu after the
    // first k keys, and the last one shows the effect of them all.
    platform.screens.clear();
    ShowConfiguration();
  }
  SimConfig& config() { return world.Config; }
};

// Several key strings push against a limit first, so a missing limit changes the result. "<>>"
// from 1 stays at 1, then gives 2 and 3; without the limit it would end at 2. "CD" from 10 stays
// at 10, then gives 20.
TEST_F(Configuration, KeysStepFieldsWithinBounds) {
  struct Case {
    const char* name;
    int16_t* field;
    int16_t start;
    std::string keys;
    int16_t want;
  } cases[] = {
      {"[ at 0 %", &config().minHerbPercent, 0, "[", 0},
      {"] raises", &config().minHerbPercent, 19, "]]]", 20},
      {"{ lowers", &config().minCarnPercent, 5, "{", 4},
      {"B at 500", &config().incubation[1], 500, "B", 500},
      {"A lowers by 10", &config().incubation[1], 500, "A", 490},
      {"a acts as A", &config().incubation[1], 100, "a", 90},
      {"2 at range 75", &config().lifespanRange[1], 75, "2", 75},
      {"1 at range 4", &config().lifespanRange[1], 4, "1", 4},
      {"< > on herbivores", &config().lifespanMin[1], 1, "<>>", 3},
      {", . on carnivores", &config().lifespanMin[2], 15, ".,", 14},
      {"( ) on omnivores", &config().lifespanMin[3], 7, "))", 9},
      {"_ = on abnormal", &config().lifespanMin[0], 2, "_=_", 1},
      {"3 4 carnivore range", &config().lifespanRange[2], 10, "4", 11},
      {"5 6 omnivore range", &config().lifespanRange[3], 10, "5", 9},
      {"7 8 abnormal range", &config().lifespanRange[0], 10, "88", 12},
      {"C D carnivore incubation", &config().incubation[2], 10, "CD", 20},
      {"E F omnivore incubation", &config().incubation[3], 200, "f", 210},
      {"G H abnormal incubation", &config().incubation[0], 200, "g", 190},
  };
  for (const Case& c : cases) {
    // Resets the world in place, so the field pointers in the table stay valid and no edit carries
    // over from the case before.
    ResetWorld(world);
    const SimConfig before = config();
    *c.field = c.start;
    Type(c.keys);
    EXPECT_EQ(*c.field, c.want) << c.name;
    // Nothing else changed.
    int16_t wordsBefore[16], wordsAfter[16];
    // Treats SimConfig as exactly 16 words of int16_t; if the structure changes size, both arrays
    // and the loop bound must follow.
    std::memcpy(wordsBefore, &before, sizeof before);
    std::memcpy(wordsAfter, &config(), sizeof wordsAfter);
    // The field's word index in the structure, used to leave it out of the comparison.
    const auto changed = c.field - reinterpret_cast<int16_t*>(&config());
    for (int i = 0; i < 16; ++i) {
      if (i != changed) {
        EXPECT_EQ(wordsAfter[i], wordsBefore[i]) << c.name << " word " << i;
      }
    }
  }
}

TEST_F(Configuration, SmallButtonsActLikeTheirKeys) {
  config().minHerbPercent = 5;
  config().incubation[0] = 100;
  const double t = platform.NowMs();
  Click(47, 45, t + 50);  // "+" of Minimum Herbivores
  Click(47, 45, t + 150);
  // Incubation moves in tens, so one click takes 100 to 90, while the two clicks above take the
  // percentage from 5 to 7.
  Click(170, 115, t + 250);  // "-" of Abno. Incubation
  platform.PushKey(kKeyEsc, t + 400);
  ShowConfiguration();
  EXPECT_EQ(config().minHerbPercent, 7);
  EXPECT_EQ(config().incubation[0], 90);
}

TEST_F(Configuration, LinesShowTheNewValuesAtOnce) {
  config().minHerbPercent = 5;
  config().lifespanMin[1] = 3;
  config().lifespanRange[1] = 20;
  config().incubation[3] = 40;
  // Raises the herbivore percentage from 5 to 6, then lowers the minimum lifespan from 3 to 2;
  // with a range of 20 the shown maximum goes from 23 to 22.
  Type("]<");
  ASSERT_EQ(platform.screens.size(), 3u);  // before ], before <, before ESC
  const uint8_t* first = platform.screens[0].data();
  const uint8_t* last = platform.screens[2].data();
  EXPECT_EQ(ReadText(first, 55, 43, 23, 4, 10), "Minimum Herbivores: 05%");
  EXPECT_EQ(ReadText(last, 55, 43, 23, 4, 10), "Minimum Herbivores: 06%");
  // The shown maximum is minimum + range, so it moves with the minimum.
  EXPECT_EQ(ReadText(first, 190, 58, 26, 4, 10), "Max Herb. Lifespan: 23 min");
  EXPECT_EQ(ReadText(last, 55, 58, 26, 4, 10), "Min Herb. Lifespan: 02 min");
  EXPECT_EQ(ReadText(last, 190, 58, 26, 4, 10), "Max Herb. Lifespan: 22 min");
  EXPECT_EQ(ReadText(last, 190, 103, 21, 4, 10), "Omni. Incubation: 040");
}

TEST_F(Configuration, CycleLineRoundsMinutesHalfToEven) {
  struct Case {
    uint32_t ticks;
    const char* line;
  } cases[] = {
      {0, "Cycle: 0 (roughly 0 min of sim time)"},
      {546, "Cycle: 546 (roughly 0 min of sim time)"},
      {547, "Cycle: 547 (roughly 1 min of sim time)"},
      {1638, "Cycle: 1638 (roughly 2 min of sim time)"},
      {2730, "Cycle: 2730 (roughly 2 min of sim time)"},
      {2147483648u, "Cycle: 2147483648 (roughly 1966560 min of sim time)"},
  };
  // A minute is 1092 ticks: 546 is exactly 0.5 and gives 0, 1638 is 1.5 and gives 2, 2730 is 2.5
  // and also gives 2. The last count does not fit a signed 32-bit integer, so it must be printed
  // as unsigned.
  for (const Case& c : cases) EXPECT_EQ(ConfigurationCycleLine(c.ticks), c.line);

  world.TickCount = 1638;
  Type("");
  const std::string line = ConfigurationCycleLine(1638);
  const int n = static_cast<int>(line.size());
  // The line is centred on column 160: 39 characters of 5 pixels have a half width of 97 in whole
  // numbers, so it starts at column 63.
  EXPECT_EQ(ReadText(platform.screens[0].data(), 160 - 5 * n / 2, 130, n, 5, 14), line);
}

TEST_F(Configuration, MenuHasTheMainButtonAndTwentyEightSmallOnes) {
  Type("");
  int used = 0;
  // Slots count from 1 up to and including kButtonSlots. Fourteen settings with a "-" and a "+"
  // each make 28, plus the closing button in slot 1.
  for (int slot = 1; slot <= kButtonSlots; ++slot) used += ButtonTable[slot].used;
  EXPECT_EQ(used, 29);
  EXPECT_EQ(ButtonTable[1].hotKey, kKeyEnter);
  EXPECT_EQ(ButtonTable[1].halfWidth, 47);
  EXPECT_EQ(ButtonTable[2].caption, "-");
  EXPECT_EQ(ButtonTable[2].hotKey, '[');
  EXPECT_EQ(ButtonTable[2].x, 35);
  EXPECT_EQ(ButtonTable[2].y, 45);
  EXPECT_EQ(ButtonTable[3].caption, "+");
  EXPECT_EQ(ButtonTable[3].x, 47);
  // The last slot fixes the order of the whole table; its "-" partner lies 12 pixels to the left,
  // at column 170.
  EXPECT_EQ(ButtonTable[29].hotKey, 'H');
  EXPECT_EQ(ButtonTable[29].x, 182);
  EXPECT_EQ(ButtonTable[29].y, 115);
  EXPECT_EQ(ButtonTable[29].font, 3);
}

}  // namespace
