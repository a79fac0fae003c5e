/*
 * Tests the dialogs' push buttons from colours and pixels up to the wait for an answer. Tests of
 * the wait add buttons to the table, script mouse and key events at virtual times, then let Wait()
 * run until a click or key ends it. They compare the answer with the table entry and the screen.
 * The clock moves on during a wait, so later events are timed from NowMs().
 */
#include <string>

#include "dialog_fixture.h"
#include "gfx/graphics_lib.h"

namespace {

using Buttons = DialogTest;

// The coordinates and key start at -1, so a value that WaitForButton left unset does not pass for
// an answer.
struct Answer {
  int x = -1, y = -1, key = -1;
  bool clicked = false;
};
Answer Wait() {
  Answer a;
  WaitForButton(&a.x, &a.y, &a.clicked, &a.key);
  return a;
}

// The first argument is the scheme, the second the role. In scheme 7 the roles 0 to 3 are shadow
// 8, face 7, light 15 and hot-key letter 4, the colours that the drawing tests look for.
TEST_F(Buttons, ColourSchemes) {
  EXPECT_EQ(ButtonColour(1, 0), 1);
  EXPECT_EQ(ButtonColour(2, 2), 14);
  EXPECT_EQ(ButtonColour(4, 3), 15);
  EXPECT_EQ(ButtonColour(6, 1), 14);
  EXPECT_EQ(ButtonColour(7, 0), 8);
  EXPECT_EQ(ButtonColour(7, 1), 7);
  EXPECT_EQ(ButtonColour(7, 2), 15);
  EXPECT_EQ(ButtonColour(7, 3), 4);
  EXPECT_EQ(ButtonColour(0, 3), 15);  // any other scheme
  EXPECT_EQ(ButtonColour(9, 0), 8);
  EXPECT_EQ(ButtonColour(7, 4), 15);  // a role above 3
}

TEST_F(Buttons, RaisedAndPressedLooks) {
  // Font 1 is 8 high: the face runs from y - 5 to y + 6.
  const uint8_t* s = platform.screen;
  auto at = [&](int x, int y) { return s[x + 320 * y]; };
  // x is the centre and 10 the half width, so the button covers columns 90 to 110.
  DrawButton(100, 50, 10, 0, "", 7, 1);
  EXPECT_EQ(at(90, 45), 15);   // top-left: light
  EXPECT_EQ(at(109, 45), 15);  // top edge ends one short of the right
  EXPECT_EQ(at(110, 45), 7);   // top-right corner: face
  EXPECT_EQ(at(110, 46), 8);   // right edge: shadow
  EXPECT_EQ(at(90, 56), 7);    // bottom-left corner: face
  EXPECT_EQ(at(91, 56), 8);    // bottom edge: shadow
  EXPECT_EQ(at(100, 50), 7);   // face
  EXPECT_EQ(at(100, 57), 0);   // nothing below
  EXPECT_EQ(at(100, 44), 0);   // nothing above

  // Drawn over the raised button without clearing, so the pressed look has to repaint the edges
  // itself.
  DrawButtonPressed(100, 50, 10, 0, "", 7, 1);
  EXPECT_EQ(at(90, 45), 8);  // left and top: shadow
  EXPECT_EQ(at(110, 45), 8);
  EXPECT_EQ(at(90, 56), 8);
  EXPECT_EQ(at(91, 46), 15);  // inner light lines
  EXPECT_EQ(at(110, 46), 15);
  EXPECT_EQ(at(91, 56), 15);
  EXPECT_EQ(at(110, 56), 7);  // right and bottom: face
  EXPECT_EQ(at(105, 56), 7);
}

TEST_F(Buttons, CaptionIsCentredWithItsHotKeyLetter) {
  // The case of the hot key does not matter: 'B' marks the b of "abc". In "aAbc" the capital at
  // index 1 is marked, not the first letter. A key that is not in the caption marks nothing.
  struct Case {
    const char* caption;
    uint8_t hotKey;
    int marked;  // index of the letter drawn in the hot-key colour, -1 none
  } cases[] = {
      {"OK", kKeyEnter, -1}, {"Quit", 'q', 0}, {"aAbc", 'a', 1}, {"abc", 'B', 1},
      {"Yes", 'x', -1},      {"-", '[', -1},   {"+", '+', 0},    {"Go on", 0, -1},
  };
  for (const Case& c : cases) {
    ClearDevice();
    DrawButtonCaption(100, 50, c.hotKey, c.caption, 7, 1);
    const int n = static_cast<int>(std::string(c.caption).size());
    // Letters are 5 wide and the half is rounded down: "Yes" is 15 wide and starts at 100 - 7 =
    // 93.
    const int x0 = 100 - n * 5 / 2, y0 = 50 - 3;
    std::string black = ReadScreen(x0, y0, n, 0);
    std::string hot = ReadScreen(x0, y0, n, 4);
    for (int i = 0; i < n; ++i) {
      if (i == c.marked) {
        EXPECT_EQ(hot[i], c.caption[i]) << c.caption;
      } else {
        EXPECT_EQ(hot[i], ' ') << c.caption << " letter " << i;
      }
    }
    // Colour 0 on a black screen cannot be read; draw on grey to see it.
    FillRect(0, 0, 319, 199, Target::kScreen, 7);
    // Hot key 0 marks no letter, so the whole caption reads back in colour 0.
    DrawButtonCaption(100, 50, 0, c.caption, 7, 1);
    EXPECT_EQ(ReadScreen(x0, y0, n, 0), c.caption);
  }
}

TEST_F(Buttons, TableKeepsThirtyTwoButtonsAndCutsCaptions) {
  const std::string forty(40, 'x');
  AddButton(20, 20, 10, 'A', forty, 7, 1);
  EXPECT_EQ(ButtonTable[1].caption, forty.substr(0, 31));
  EXPECT_TRUE(ButtonTable[1].used);
  EXPECT_FALSE(ButtonTable[1].pressed);
  // With the button above this makes 33. For i = 33 the place is x = 10 + 9 * 1 and y = 100 + 20 *
  // 1; its neighbour at x = 10 reaches only to column 14, so it cannot be hit at (19, 120).
  for (int i = 2; i <= 33; ++i)
    AddButton(10 + 9 * (i % 32), 100 + 20 * (i / 32), 4, 'B', "b", 7, 3);
  // The 33rd (at x = 19, y = 120) is drawn but not stored.
  EXPECT_EQ(platform.screen[19 + 320 * 120], 7);
  for (int slot = 1; slot <= kButtonSlots; ++slot) EXPECT_FALSE(ButtonHit(19, 120, slot)) << slot;
  Click(19, 120, 10);
  // 0 is the answer to a left click beside every button, although this one landed on a drawn
  // button.
  EXPECT_EQ(Wait().key, 0);

  ClearButtons();
  for (int slot = 1; slot <= kButtonSlots; ++slot) {
    EXPECT_FALSE(ButtonTable[slot].used);
    EXPECT_EQ(ButtonTable[slot].hotKey, 0);
  }
}

// The reach up and down is half the font height plus one: 8 / 2 + 1 = 5 and 12 / 2 + 1 = 7. The
// face is drawn down to y + 6 in font 1, so its last row, 56 here, does not count as a hit.
TEST_F(Buttons, HitTestFollowsTheFontHeight) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);  // 8 high: |dy| <= 5
  AddButton(200, 50, 10, 'B', "b", 7, 4);  // 12 high: |dy| <= 7
  EXPECT_TRUE(ButtonHit(90, 45, 1));
  EXPECT_TRUE(ButtonHit(110, 55, 1));
  EXPECT_FALSE(ButtonHit(111, 50, 1));
  EXPECT_FALSE(ButtonHit(100, 56, 1));
  EXPECT_TRUE(ButtonHit(200, 57, 2));
  EXPECT_FALSE(ButtonHit(200, 58, 2));
  EXPECT_FALSE(ButtonHit(100, 50, 3));  // an empty slot
  // Slots run from 1 to 32; numbers outside that range answer false.
  EXPECT_FALSE(ButtonHit(100, 50, 0));
  EXPECT_FALSE(ButtonHit(100, 50, 33));
}

// On a button, each of the three mouse buttons gives the hot key. Beside the buttons a left click
// gives 0 and a right click 255, so a caller can tell them apart. The position comes back in
// screen columns, not driver units.
TEST_F(Buttons, ClickAnswers) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  AddButton(200, 50, 10, 'B', "b", 7, 1);
  struct Case {
    const char* name;
    int x, y, buttons, key;
  } cases[] = {
      {"left on a button", 100, 50, 1, 'A'},           {"left beside every button", 150, 150, 1, 0},
      {"right beside every button", 150, 150, 2, 255}, {"right on a button", 200, 52, 2, 'B'},
      {"middle on a button", 195, 50, 4, 'B'},
  };
  for (const Case& c : cases) {
    Click(c.x, c.y, platform.NowMs() + 50, c.buttons);
    Answer a = Wait();
    EXPECT_EQ(a.key, c.key) << c.name;
    EXPECT_TRUE(a.clicked) << c.name;
    EXPECT_EQ(a.x, c.x) << c.name;
    EXPECT_EQ(a.y, c.y) << c.name;
  }
}

TEST_F(Buttons, ReleasedButtonStaysDrawnPressedUntilTheNextWait) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  Click(100, 50, 50);
  EXPECT_EQ(Wait().key, 'A');
  EXPECT_TRUE(ButtonTable[1].pressed);
  EXPECT_EQ(platform.screen[90 + 320 * 45], 8);  // pressed look
  // Moves off the button well before the key ends the wait, which gives the hover phase time to
  // pop it up.
  platform.PushMouse(150, 150, 0, platform.NowMs() + 10);
  platform.PushKey('Z', platform.NowMs() + 100);
  EXPECT_EQ(Wait().key, 'Z');
  EXPECT_FALSE(ButtonTable[1].pressed);  // popped up in the hover phase
  EXPECT_EQ(platform.screen[90 + 320 * 45], 15);
}

// The place of the release decides, not that of the press. It still counts as a click, but with
// key 0.
TEST_F(Buttons, DraggingOffBeforeReleaseAnswersNothing) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  platform.PushMouse(100, 50, 1, 50);
  platform.PushMouse(100, 80, 1, 100);  // still held, off the button
  platform.PushMouse(100, 80, 0, 150);
  Answer a = Wait();
  EXPECT_EQ(a.key, 0);
  EXPECT_TRUE(a.clicked);
  EXPECT_FALSE(ButtonTable[1].pressed);  // it popped up when the pointer left
  EXPECT_EQ(platform.screen[90 + 320 * 45], 15);
}

TEST_F(Buttons, KeyWhileRestingOnAButtonLeavesItDrawnPressed) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  // No mouse button is down: resting the pointer on a button is enough to draw it pressed.
  platform.PushMouse(100, 50, 0, 10);
  platform.PushKey('x', 200);
  Answer a = Wait();
  EXPECT_EQ(a.key, 'X');  // upper-cased, and not replaced by the hot key
  EXPECT_FALSE(a.clicked);
  EXPECT_TRUE(ButtonTable[1].pressed);
  EXPECT_EQ(platform.screen[90 + 320 * 45], 8);
}

TEST_F(Buttons, ExtendedKeyAnswers127AndItsScanCodeIsConsumed) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  platform.PushExtended(kScanF1, 30);
  EXPECT_EQ(Wait().key, 127);
  // A scan code left in the queue would be read as a key of its own.
  EXPECT_EQ(platform.KeysWaiting(), 0u);
}

TEST_F(Buttons, HigherSlotDecidesBetweenOverlappingButtons) {
  AddButton(100, 50, 20, 'A', "a", 7, 1);
  AddButton(110, 50, 20, 'B', "b", 7, 1);
  // The buttons cover columns 80 to 120 and 90 to 130, so 105 lies on both and 85 below only on
  // the first.
  Click(105, 50, 20);
  EXPECT_EQ(Wait().key, 'B');
  Click(85, 50, platform.NowMs() + 20);  // only the first
  EXPECT_EQ(Wait().key, 'A');
}

TEST_F(Buttons, AnEarlierClickMustBeReleasedFirst) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  platform.mouse.FeedPosition(200, 50);
  platform.mouse.FeedButtons(1);  // held from before the wait
  // Released on the button, but the press came before the wait, so this must not answer 'A'; only
  // the key at 600 ms ends the wait.
  platform.PushMouse(100, 50, 0, 500);
  platform.PushKey('K', 600);
  Answer a = Wait();
  EXPECT_EQ(a.key, 'K');
  EXPECT_FALSE(a.clicked);
  EXPECT_GE(platform.NowMs(), 600.0);
}

TEST_F(Buttons, KeysWaitingBeforeTheWaitAreDrained) {
  // Has no time given, so it is already waiting when Wait() starts and is dropped.
  platform.PushKey('Q');
  platform.PushKey('R', 100);
  EXPECT_EQ(Wait().key, 'R');
}

TEST_F(Buttons, PointerIsHiddenAroundEveryRedraw) {
  AddButton(100, 50, 10, 'A', "a", 7, 1);
  // The fixture leaves the pointer hidden. Once shown, it must be visible again after the redraws
  // of the click, so hides and shows have to match.
  ShowPointer();
  Click(100, 50, 20);
  EXPECT_EQ(Wait().key, 'A');
  EXPECT_TRUE(platform.mouse.Visible());
  EXPECT_FALSE(Gfx.PointerHidden);
}

}  // namespace
