// Key presses of the page, translated to the program's DOS-style keys.
//
// The page reports each press with its physical key (`code`, such as "KeyA"
// or "Numpad8") and what it means in the user's layout (`key`, such as "a",
// "ArrowUp" or "F1").  Characters follow the layout: a printable ASCII
// character is a key as typed.  The named keys give Enter, ESC, Backspace,
// Tab and the extended keys the program reads; the keypad without Num Lock
// names its cursor keys too, so it is the second cursor block it is on a PC.
//
// A press that the program takes is kept from the browser (F1 would open the
// browser's help, F3 its search, the arrows and the space bar would scroll the
// page).  Presses with Ctrl or the system key, other function keys and Alt
// with a character stay the browser's, so reloading, closing the tab and the
// browser's own menus work as ever.
#pragma once

#include <string_view>

#include "platform/key_buffer.h"

struct WebKeyResult {
  bool hasKey = false;
  DosKey key;
  bool toggleFullscreen = false;  // Alt+Enter: the page's full screen, never a key
  bool keepFromBrowser = false;   // the browser must not act on the press as well
};

struct WebKeyModifiers {
  bool alt = false, ctrl = false, meta = false;
};

WebKeyResult TranslateWebKey(std::string_view code, std::string_view key, WebKeyModifiers mods);
