#include "platform/sdl/sdl_keys.h"

#include "platform/platform.h"

namespace {

constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kScanInsert = 82;
constexpr uint8_t kScanDelete = 83;

struct ScanEntry {
  SDL_Scancode scancode;
  uint8_t scan;
};

// The cursor block and the function keys the program reads.
constexpr ScanEntry kExtendedKeys[] = {
    {SDL_SCANCODE_F1, kScanF1},         {SDL_SCANCODE_F2, kScanF2},
    {SDL_SCANCODE_F3, kScanF3},         {SDL_SCANCODE_F4, kScanF4},
    {SDL_SCANCODE_HOME, kScanHome},     {SDL_SCANCODE_UP, kScanUp},
    {SDL_SCANCODE_PAGEUP, kScanPgUp},   {SDL_SCANCODE_LEFT, kScanLeft},
    {SDL_SCANCODE_RIGHT, kScanRight},   {SDL_SCANCODE_END, kScanEnd},
    {SDL_SCANCODE_DOWN, kScanDown},     {SDL_SCANCODE_PAGEDOWN, kScanPgDn},
    {SDL_SCANCODE_INSERT, kScanInsert}, {SDL_SCANCODE_DELETE, kScanDelete},
};

// With Num Lock off the keypad is a second cursor block, as on a PC keyboard.
// With it on, its digits arrive as text input instead.
constexpr ScanEntry kKeypadCursorKeys[] = {
    {SDL_SCANCODE_KP_7, kScanHome},   {SDL_SCANCODE_KP_8, kScanUp},
    {SDL_SCANCODE_KP_9, kScanPgUp},   {SDL_SCANCODE_KP_4, kScanLeft},
    {SDL_SCANCODE_KP_6, kScanRight},  {SDL_SCANCODE_KP_1, kScanEnd},
    {SDL_SCANCODE_KP_2, kScanDown},   {SDL_SCANCODE_KP_3, kScanPgDn},
    {SDL_SCANCODE_KP_0, kScanInsert}, {SDL_SCANCODE_KP_PERIOD, kScanDelete},
};

KeyDownResult Plain(uint8_t code) {
  return {true, {code, false}, false};
}
KeyDownResult Extended(uint8_t scan) {
  return {true, {scan, true}, false};
}

}  // namespace

KeyDownResult TranslateKeyDown(SDL_Scancode scancode, uint16_t mods) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (mods & KMOD_ALT) return {false, {}, true};
      return Plain(kKeyEnter);
    case SDL_SCANCODE_ESCAPE:
      return Plain(kKeyEsc);
    case SDL_SCANCODE_BACKSPACE:
      return Plain(kKeyBackspace);
    case SDL_SCANCODE_TAB:
      return Plain(kKeyTab);
    default:
      break;
  }
  for (const ScanEntry& e : kExtendedKeys) {
    if (e.scancode == scancode) return Extended(e.scan);
  }
  if (!(mods & KMOD_NUM)) {
    for (const ScanEntry& e : kKeypadCursorKeys) {
      if (e.scancode == scancode) return Extended(e.scan);
    }
  }
  return {};
}

std::vector<DosKey> TranslateTextInput(std::string_view utf8) {
  std::vector<DosKey> keys;
  for (char ch : utf8) {
    auto byte = static_cast<unsigned char>(ch);
    // Bytes of 128 and above belong to multi-byte characters, which the
    // program's 8-bit keys cannot carry; they are skipped with their lead byte.
    if (byte >= 32 && byte <= 126) keys.push_back({byte, false});
  }
  return keys;
}
