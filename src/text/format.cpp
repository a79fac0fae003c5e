#include "text/format.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace {
constexpr size_t kMaxText = 255;  // texts are length-prefixed byte strings
}  // namespace

std::string IntToStr(int32_t value) {
  return std::to_string(static_cast<int64_t>(value));
}

std::string ZeroPad(int32_t value, int32_t width) {
  std::string digits = IntToStr(value);
  // A text never grows beyond 255 characters, so a wider request stops there.
  size_t target = width <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(width), kMaxText);
  if (digits.size() >= target) return digits;
  // The zeros go before a minus sign too: -5 at width 4 reads "00-5".
  return std::string(target - digits.size(), '0') + digits;
}

std::string Pad2(std::string_view s) {
  if (s.size() > 2) return std::string(s.substr(s.size() - 2));
  if (s.size() == 1) return std::string{'0', s[0]};
  return std::string(s);
}

std::string UpperStr(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

char LoCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string LeftStr(std::string_view s, int16_t n) {
  if (n <= 0) return {};
  if (s.size() > static_cast<size_t>(n)) return std::string(s.substr(0, static_cast<size_t>(n)));
  return std::string(s);
}

std::string RightStr(std::string_view s, int16_t n) {
  if (n <= 0) return {};
  if (s.size() > static_cast<size_t>(n)) {
    return std::string(s.substr(s.size() - static_cast<size_t>(n)));
  }
  return std::string(s);
}

std::string TimeTextOf(int hour, int minute, int second) {
  // The hour stays on the 24-hour clock even though a suffix follows (kept on
  // purpose: "13:05:00 PM").
  std::string text =
      Pad2(IntToStr(hour)) + ":" + Pad2(IntToStr(minute)) + ":" + Pad2(IntToStr(second));
  text += hour < 12 ? " AM" : " PM";
  return text;
}

std::string DateTextOf(int year, int month, int day) {
  return Pad2(IntToStr(month)) + "/" + Pad2(IntToStr(day)) + "/" +
         Pad2(IntToStr((year % 100 + 100) % 100));
}

std::string TimeText() {
  TimeOfDay t = Plat().CurrentTime();
  return TimeTextOf(t.hour, t.minute, t.second);
}

std::string DateText() {
  DateOfDay d = Plat().CurrentDate();
  return DateTextOf(d.year, d.month, d.day);
}
