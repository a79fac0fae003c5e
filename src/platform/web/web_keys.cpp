#include "platform/web/web_keys.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kScanInsert = 82;
constexpr uint8_t kScanDelete = 83;

struct NamedKey {
  std::string_view name;
  uint8_t scan;
};

// The cursor block and the function keys the program reads, by the names the
// page gives them (the keypad's cursor keys carry the same names).
constexpr NamedKey kExtendedKeys[] = {
    {"F1", kScanF1},         {"F2", kScanF2},          {"F3", kScanF3},
    {"F4", kScanF4},         {"Home", kScanHome},      {"ArrowUp", kScanUp},
    {"PageUp", kScanPgUp},   {"ArrowLeft", kScanLeft}, {"ArrowRight", kScanRight},
    {"End", kScanEnd},       {"ArrowDown", kScanDown}, {"PageDown", kScanPgDn},
    {"Insert", kScanInsert}, {"Delete", kScanDelete},
};

WebKeyResult Taken(uint8_t code, bool extended) {
  return {true, {code, extended}, false, true};
}

// The number of characters in a UTF-8 text, counting each lead byte.
size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (char ch : utf8) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

WebKeyResult TranslateWebKey(std::string_view code, std::string_view key, WebKeyModifiers mods) {
  // Ctrl and the system key belong to the browser.  AltGr arrives as Ctrl
  // with Alt on some systems and types characters of its own.
  const bool altGr = mods.ctrl && mods.alt;
  if ((mods.ctrl || mods.meta) && !altGr) return {};

  if (code == "Enter" || code == "NumpadEnter") {
    if (mods.alt) return {false, {}, true, true};
    return Taken(kKeyEnter, false);
  }
  if (key == "Escape") return Taken(kKeyEsc, false);
  if (key == "Backspace") return Taken(kKeyBackspace, false);
  if (key == "Tab") return Taken(kKeyTab, false);
  for (const NamedKey& e : kExtendedKeys) {
    if (key == e.name) return Taken(e.scan, true);
  }

  if (CharacterCount(key) != 1) return {};  // Shift, "Dead", "F5", "Unidentified"...
  if (mods.alt && !altGr) return {};        // the browser's menus
  const auto byte = static_cast<unsigned char>(key[0]);
  // The program's keys are 8-bit: a character outside ASCII is no key, but it
  // was typed at the program, so the browser does not get it either.
  if (key.size() == 1 && byte >= 32 && byte <= 126) return Taken(byte, false);
  return {false, {}, false, true};
}
