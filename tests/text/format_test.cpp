/*
 * Checks the small text helpers, mostly through tables of inputs and wanted texts: padding, case,
 * cutting, quoting, and clock and date texts. All take their input as arguments except TimeText
 * and DateText, which read the installed platform; the last test therefore installs a headless one
 * with a fixed clock.
 */
#include "text/format.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/headless/headless_platform.h"

namespace {

// The sign counts towards the width: -5 at width 4 gets two zeros. A negative width pads nothing,
// and INT32_MIN is included because its negation does not fit in an int32_t.
TEST(Format, IntToStrAndZeroPad) {
  struct Case {
    int32_t value, width;
    const char* want;
  } cases[] = {
      {0, 0, "0"},
      {42, 8, "00000042"},
      {123456789, 8, "123456789"},  // never cut
      {-5, 4, "00-5"},              // zeros go before the sign
      {-5, 2, "-5"},
      {7, -3, "7"},
      {INT32_MIN, 0, "-2147483648"},
      {INT32_MAX, 3, "2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZeroPad(c.value, c.width), c.want) << c.value << " width " << c.width;
  }
  EXPECT_EQ(ZeroPad(1, 100000).size(), 255u);  // a text never exceeds 255 characters
}

// Only a single character is padded; longer texts keep their last two, and an empty one stays
// empty.
TEST(Format, Pad2) {
  EXPECT_EQ(Pad2("7"), "07");
  EXPECT_EQ(Pad2("123"), "23");
  EXPECT_EQ(Pad2(""), "");
  EXPECT_EQ(Pad2("45"), "45");
}

// The characters just outside a..z and A..Z, and bytes above 127, must pass unchanged.
TEST(Format, CaseMapping) {
  EXPECT_EQ(UpperStr("abz{AZ@`\xe1\x81"), "ABZ{AZ@`\xe1\x81");
  EXPECT_EQ(LoCase('A'), 'a');
  EXPECT_EQ(LoCase('Z'), 'z');
  EXPECT_EQ(LoCase('@'), '@');
  EXPECT_EQ(LoCase('['), '[');
  EXPECT_EQ(LoCase('a'), 'a');
}

TEST(Format, LeftAndRight) {
  struct Case {
    const char* s;
    int16_t n;
    const char* left;
    const char* right;
  } cases[] = {
      {"/BUGTEST", 7, "/BUGTES", "BUGTEST"},
      {"abc", 3, "abc", "abc"},
      {"abc", 10, "abc", "abc"},
      {"abc", 0, "", ""},
      {"abc", -2, "", ""},
      {"", 1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftStr(c.s, c.n), c.left) << c.s << " " << c.n;
    EXPECT_EQ(RightStr(c.s, c.n), c.right) << c.s << " " << c.n;
  }
}

// A file name reads in a message exactly as given: quotes inside are not
// doubled or escaped.
TEST(Format, QuotedWrapsTheTextAsItIs) {
  EXPECT_EQ(Quoted("Larvium.SIM"), "\"Larvium.SIM\"");
  EXPECT_EQ(Quoted(""), "\"\"");
  EXPECT_EQ(Quoted("a \"b\", c\\d"), "\"a \"b\", c\\d\"");
}

// AM or PM is only appended: 13 stays 13. The first eight characters are thus the bare clock.
TEST(Format, TimeTextKeepsTheTwentyFourHourClock) {
  EXPECT_EQ(TimeTextOf(0, 0, 0), "00:00:00 AM");
  EXPECT_EQ(TimeTextOf(11, 59, 59), "11:59:59 AM");
  EXPECT_EQ(TimeTextOf(12, 0, 0), "12:00:00 PM");
  EXPECT_EQ(TimeTextOf(13, 5, 9), "13:05:09 PM");
  EXPECT_EQ(LeftStr(TimeTextOf(23, 4, 5), 8), "23:04:05");
}

TEST(Format, DateTextIsMonthDayTwoDigitYear) {
  EXPECT_EQ(DateTextOf(2000, 1, 2), "01/02/00");
  EXPECT_EQ(DateTextOf(1999, 12, 31), "12/31/99");
  EXPECT_EQ(DateTextOf(2026, 7, 4), "07/04/26");
}

TEST(Format, TimeAndDateReadThePlatformClock) {
  HeadlessPlatform p;
  InstallPlatform(&p);
  p.time = {9, 8, 7};
  p.date = {2031, 3, 14};
  EXPECT_EQ(TimeText(), "09:08:07 AM");
  EXPECT_EQ(DateText(), "03/14/31");
  // Uninstalled while p still exists, so that no later test reaches a destroyed local. The checks
  // above are EXPECT, which carry on after a failure, so this line is still reached.
  InstallPlatform(nullptr);
}

}  // namespace
