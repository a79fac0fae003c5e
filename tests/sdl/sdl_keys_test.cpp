// Translation of window key events and text input to the program's keys.
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  uint16_t mods;
  bool hasKey;
  DosKey key;
};

TEST(SdlKeys, KeyEventsGiveControlAndExtendedKeys) {
  const KeyCase cases[] = {
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, true, {kScanF1, true}},
      {"F2", SDL_SCANCODE_F2, KMOD_NONE, true, {kScanF2, true}},
      {"F3", SDL_SCANCODE_F3, KMOD_NONE, true, {kScanF3, true}},
      {"F4", SDL_SCANCODE_F4, KMOD_NONE, true, {kScanF4, true}},
      {"Home", SDL_SCANCODE_HOME, KMOD_NONE, true, {kScanHome, true}},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, true, {kScanUp, true}},
      {"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, true, {kScanPgUp, true}},
      {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, true, {kScanLeft, true}},
      {"Right", SDL_SCANCODE_RIGHT, KMOD_NONE, true, {kScanRight, true}},
      {"End", SDL_SCANCODE_END, KMOD_NONE, true, {kScanEnd, true}},
      {"Down", SDL_SCANCODE_DOWN, KMOD_NONE, true, {kScanDown, true}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, true, {kScanPgDn, true}},
      {"Insert", SDL_SCANCODE_INSERT, KMOD_NONE, true, {82, true}},
      {"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, true, {83, true}},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, true, {kKeyEnter, false}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, true, {kKeyEnter, false}},
      {"Shift+Enter", SDL_SCANCODE_RETURN, KMOD_LSHIFT, true, {kKeyEnter, false}},
      {"ESC", SDL_SCANCODE_ESCAPE, KMOD_NONE, true, {kKeyEsc, false}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, true, {kKeyBackspace, false}},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, true, {9, false}},
      {"Up with Caps Lock", SDL_SCANCODE_UP, KMOD_CAPS, true, {kScanUp, true}},
      // The keypad is a cursor block with Num Lock off; with it on its digits
      // arrive as text, so the key event itself gives nothing.
      {"keypad 8, no Num Lock", SDL_SCANCODE_KP_8, KMOD_NONE, true, {kScanUp, true}},
      {"keypad 3, no Num Lock", SDL_SCANCODE_KP_3, KMOD_NONE, true, {kScanPgDn, true}},
      {"keypad 8, Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, false, {}},
      // Typed characters come from text input only, never twice.
      {"letter A", SDL_SCANCODE_A, KMOD_NONE, false, {}},
      {"Shift+A", SDL_SCANCODE_A, KMOD_LSHIFT, false, {}},
      {"space", SDL_SCANCODE_SPACE, KMOD_NONE, false, {}},
      {"digit 1", SDL_SCANCODE_1, KMOD_NONE, false, {}},
      {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, false, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDownResult r = TranslateKeyDown(c.scancode, c.mods);
    EXPECT_EQ(r.hasKey, c.hasKey);
    if (c.hasKey) {
      EXPECT_EQ(r.key, c.key);
    }
    EXPECT_FALSE(r.toggleFullscreen);
  }
}

TEST(SdlKeys, AltEnterTogglesFullscreenAndIsNoKey) {
  for (int alt : {int{KMOD_LALT}, int{KMOD_RALT}, KMOD_LALT | KMOD_NUM}) {
    for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
      KeyDownResult r = TranslateKeyDown(enter, static_cast<uint16_t>(alt));
      EXPECT_TRUE(r.toggleFullscreen);
      EXPECT_FALSE(r.hasKey);
    }
  }
  // Alt with another key is not the toggle.
  EXPECT_FALSE(TranslateKeyDown(SDL_SCANCODE_F1, KMOD_LALT).toggleFullscreen);
}

std::string TextKeys(std::string_view utf8) {
  std::string out;
  for (DosKey k : TranslateTextInput(utf8)) {
    EXPECT_FALSE(k.extended);
    out.push_back(static_cast<char>(k.code));
  }
  return out;
}

TEST(SdlKeys, TextInputKeepsPrintableAsciiAsTyped) {
  // Case and punctuation are whatever the layout produced.
  EXPECT_EQ(TextKeys("a"), "a");
  EXPECT_EQ(TextKeys("Q"), "Q");
  EXPECT_EQ(TextKeys(" "), " ");
  EXPECT_EQ(TextKeys("+-=?!~{"), "+-=?!~{");
  EXPECT_EQ(TextKeys("y,z"), "y,z");  // a composed or pasted run gives one key each
  // Characters outside ASCII are dropped whole, with all their bytes.
  EXPECT_EQ(TextKeys("\xC3\xA9"), "");  // é
  EXPECT_EQ(TextKeys("a\xE2\x82\xAC"
                     "b"),
            "ab");                      // a€b
  EXPECT_EQ(TextKeys("\x7F\x1B"), "");  // DEL and control bytes
}

}  // namespace
