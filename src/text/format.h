// Number, time and date texts, and the small string routines.  Pure apart
// from TimeText and DateText, which read the platform's clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string IntToStr(int32_t value);
std::string ZeroPad(int32_t value, int32_t width);
std::string Pad2(std::string_view s);
std::string UpperStr(std::string_view s);
char LoCase(char c);
// The text between double quotes, as messages name a file: nothing inside
// is escaped, so the name reads exactly as given.
std::string Quoted(std::string_view text);
std::string LeftStr(std::string_view s, int16_t n);
std::string RightStr(std::string_view s, int16_t n);
std::string TimeText();
std::string DateText();
// The same, for a given time and date (what TimeText and DateText format).
std::string TimeTextOf(int hour, int minute, int second);
std::string DateTextOf(int year, int month, int day);
