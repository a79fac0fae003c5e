// The page's key presses as the program's keys, and which presses the
// browser keeps for itself.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct KeyCase {
  const char* code;
  const char* key;
  WebKeyModifiers mods;
  bool hasKey;
  DosKey expected;
  bool keepFromBrowser;
};

TEST(WebKeys, PressesBecomeTheProgramsKeys) {
  const WebKeyModifiers none{};
  const WebKeyModifiers shift{};
  const KeyCase cases[] = {
      {"KeyA", "a", none, true, {'a', false}, true},
      {"KeyA", "A", shift, true, {'A', false}, true},
      {"KeyY", "z", none, true, {'z', false}, true},  // a German layout: the character counts
      {"Space", " ", none, true, {' ', false}, true},
      {"BracketRight", "]", none, true, {']', false}, true},
      {"Enter", "Enter", none, true, {kKeyEnter, false}, true},
      {"NumpadEnter", "Enter", none, true, {kKeyEnter, false}, true},
      {"Escape", "Escape", none, true, {kKeyEsc, false}, true},
      {"Backspace", "Backspace", none, true, {kKeyBackspace, false}, true},
      {"Tab", "Tab", none, true, {9, false}, true},
      {"F1", "F1", none, true, {kScanF1, true}, true},
      {"F4", "F4", none, true, {kScanF4, true}, true},
      {"ArrowUp", "ArrowUp", none, true, {kScanUp, true}, true},
      {"PageDown", "PageDown", none, true, {kScanPgDn, true}, true},
      // The keypad without Num Lock is a second cursor block; with it, digits.
      {"Numpad7", "Home", none, true, {kScanHome, true}, true},
      {"Numpad7", "7", none, true, {'7', false}, true},
      // AltGr (Ctrl with Alt on some systems) types characters of its own.
      {"KeyQ", "@", {true, true, false}, true, {'@', false}, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " / " << c.key);
    const WebKeyResult result = TranslateWebKey(c.code, c.key, c.mods);
    EXPECT_EQ(result.hasKey, c.hasKey);
    EXPECT_EQ(result.key, c.expected);
    EXPECT_EQ(result.keepFromBrowser, c.keepFromBrowser);
    EXPECT_FALSE(result.toggleFullscreen);
  }
}

TEST(WebKeys, BrowsersOwnPressesStayTheBrowsers) {
  const KeyCase cases[] = {
      {"KeyR", "r", {false, true, false}, false, {}, false},  // Ctrl+R reloads
      {"KeyW", "w", {false, false, true}, false, {}, false},  // the system key
      {"KeyF", "f", {true, false, false}, false, {}, false},  // Alt+F, the browser's menu
      {"F5", "F5", {}, false, {}, false},                     // reload
      {"F12", "F12", {}, false, {}, false},                   // the developer tools
      {"ShiftLeft", "Shift", {}, false, {}, false},
      {"BracketLeft", "Dead", {}, false, {}, false},  // a dead key waits for the next
      {"Enter", "Enter", {false, true, false}, false, {}, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " / " << c.key);
    const WebKeyResult result = TranslateWebKey(c.code, c.key, c.mods);
    EXPECT_FALSE(result.hasKey);
    EXPECT_FALSE(result.keepFromBrowser);
  }
}

TEST(WebKeys, AltEnterIsFullScreenAndCharactersOutsideAsciiAreNoKeys) {
  const WebKeyResult alt = TranslateWebKey("Enter", "Enter", {true, false, false});
  EXPECT_TRUE(alt.toggleFullscreen);
  EXPECT_FALSE(alt.hasKey);
  EXPECT_TRUE(alt.keepFromBrowser);

  // é is typed at the program, which cannot take it: no key, and no browser
  // action either.
  const WebKeyResult accented = TranslateWebKey("Digit2", "\xC3\xA9", {});
  EXPECT_FALSE(accented.hasKey);
  EXPECT_TRUE(accented.keepFromBrowser);
}

}  // namespace
