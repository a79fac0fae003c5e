// Keyboard events of the window, translated to the program's DOS-style keys.
//
// Typed characters come from text input, so punctuation and letters follow the
// user's keyboard layout; only printable single-byte characters (32..126) are
// keys.  Key events supply what text input never does: Enter, ESC, Backspace,
// Tab, and the extended keys (0 then a scan code).  Key events are read by
// physical position (SDL scan code), so the cursor block and function keys do
// not depend on the layout either.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key_buffer.h"

struct KeyDownResult {
  bool hasKey = false;
  DosKey key;
  bool toggleFullscreen = false;  // Alt+Enter: handled by the window, never a key
};

// A key press (or auto-repeat) with the modifier state of the event.
KeyDownResult TranslateKeyDown(SDL_Scancode scancode, uint16_t mods);

// A text input event (UTF-8): each printable ASCII character is a key; other
// characters (accented letters, symbols outside ASCII) are dropped whole.
std::vector<DosKey> TranslateTextInput(std::string_view utf8);
