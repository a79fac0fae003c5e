// The menu's parameters by name: what --set accepts and refuses, how values
// are applied (a maximum lifespan above its minimum, as the menu shows it),
// and that the menu then shows them.
#include "experiment/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "experiment/run_plot.h"
#include "screens/dialog_fixture.h"
#include "sim/world.h"

namespace {

// Keeps the order of the texts and any repeated names, since ApplySettings has to see both to pick
// the last. A refused text marks the test as failed but does not stop it: gtest's ASSERT macros
// cannot be used in a function that returns a value.
std::vector<SettingValue> Parse(const std::vector<std::string>& texts) {
  std::vector<SettingValue> values;
  for (const std::string& text : texts) {
    SettingValue v;
    std::string error;
    EXPECT_TRUE(ParseSetting(text, &v, &error)) << text << ": " << error;
    values.push_back(v);
  }
  return values;
}

TEST(Settings, EveryMenuParameterHasItsName) {
  std::vector<std::string> names;
  for (const SettingInfo& s : AllSettings()) names.push_back(s.name);
  const std::vector<std::string> want = {
      "min-herbivores",    "min-carnivores",    "herb-lifespan-min", "herb-lifespan-max",
      "herb-incubation",   "carn-lifespan-min", "carn-lifespan-max", "carn-incubation",
      "omni-lifespan-min", "omni-lifespan-max", "omni-incubation",   "abno-lifespan-min",
      "abno-lifespan-max", "abno-incubation"};
  EXPECT_EQ(names, want);
  // Each changes its own field of the parameters and nothing else (a minimum
  // lifespan carries its diet's maximum along, as in the menu).
  for (const SettingInfo& s : AllSettings()) {
    SimConfig config = DefaultSimConfig();
    const int shown = SettingShown(config, s);
    const int other = shown + s.step;
    std::string error;
    ASSERT_TRUE(ApplySettings(config, Parse({s.name + "=" + std::to_string(other)}), &error))
        << error;
    for (const SettingInfo& t : AllSettings()) {
      int expected = SettingShown(DefaultSimConfig(), t);
      // This compares addresses, so AllSettings() has to hand out the same objects on every call.
      if (&t == &s) expected = other;
      // The maximum is stored as a range above the minimum: herbivores with 3 and 37 show 40, and
      // a minimum of 4 shows 41.
      if (s.kind == SettingKind::kLifespanMin && t.kind == SettingKind::kLifespanMax &&
          t.diet == s.diet) {
        expected += s.step;
      }
      EXPECT_EQ(SettingShown(config, t), expected) << s.name << " changed " << t.name;
    }
  }
}

TEST(Settings, RefusedValuesNameTheAllowedRange) {
  // 505 lies in range but off the step, 1e2 is not plain decimal digits and 100000000000 does not
  // fit in 32 bits. The 5..90 of a maximum lifespan is the widest that any minimum allows, 1 + 4
  // to 15 + 75; whether a maximum suits the minimum in force is left to ApplySettings.
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"min-herbivores=21", "0..20"},
      {"min-carnivores=-1", "0..20"},
      {"herb-lifespan-min=0", "1..15"},
      {"herb-lifespan-min=16", "1..15"},
      {"carn-incubation=505", "10..500 in steps of 10"},
      {"carn-incubation=5", "10..500 in steps of 10"},
      {"omni-incubation=510", "10..500 in steps of 10"},
      {"abno-lifespan-max=91", "5..90, from its minimum + 4 to its minimum + 75"},
      {"abno-lifespan-max=4", "5..90"},
      {"herb-incubation=", "10..500"},
      {"herb-incubation=1e2", "10..500"},
      {"herb-incubation=100000000000", "10..500"},
      {"herbivores=5", "the names are min-herbivores"},
      {"HERB-INCUBATION=100", "the names are"},
      {"herb-incubation", "NAME=VALUE"},
  };
  for (const Case& c : cases) {
    SettingValue v;
    std::string error;
    EXPECT_FALSE(ParseSetting(c.text, &v, &error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Settings, LifespansApplyAsTheMenuShowsThem) {
  // Herbivores start from a minimum of 3 and a range of 37. With max=20 given before min=10,
  // applying them one by one would store a range of 17 and then show 27; the expected range of 10
  // needs the minimum to be settled first. The limits named in the refusals are 10 + 4 to 10 + 75
  // and 3 + 4 to 3 + 75.
  struct Case {
    std::vector<std::string> set;
    int herbMin, herbRange;  // as stored
    const char* error;       // a refusal, or nullptr
  } cases[] = {
      // A minimum alone moves the shown maximum with it (the range stays).
      {{"herb-lifespan-min=10"}, 10, 37, nullptr},
      // A maximum is measured from the minimum, given before or after it.
      {{"herb-lifespan-max=20"}, 3, 17, nullptr},
      {{"herb-lifespan-max=20", "herb-lifespan-min=10"}, 10, 10, nullptr},
      {{"herb-lifespan-min=10", "herb-lifespan-max=20"}, 10, 10, nullptr},
      {{"herb-lifespan-min=15", "herb-lifespan-max=90"}, 15, 75, nullptr},
      {{"herb-lifespan-min=1", "herb-lifespan-max=5"}, 1, 4, nullptr},
      // The last value of a name counts.
      {{"herb-lifespan-max=20", "herb-lifespan-max=30"}, 3, 27, nullptr},
      // Outside what the minimum allows: refused, nothing changed.
      {{"herb-lifespan-min=10", "herb-lifespan-max=12"},
       3,
       37,
       "from 14 to 85 with a minimum lifespan of 10"},
      {{"herb-incubation=60", "herb-lifespan-max=90"}, 3, 37, "from 7 to 78"},
  };
  for (const Case& c : cases) {
    SimConfig config = DefaultSimConfig();
    std::string error;
    const bool ok = ApplySettings(config, Parse(c.set), &error);
    EXPECT_EQ(ok, c.error == nullptr) << c.set[0];
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // In the second refusal the incubation of 60 is valid and comes first, yet it must not stay
      // behind: the settings are applied all together or not at all.
      EXPECT_EQ(config.incubation[kHerbivore], 100);
    }
    EXPECT_EQ(config.lifespanMin[kHerbivore], c.herbMin) << c.set[0];
    EXPECT_EQ(config.lifespanRange[kHerbivore], c.herbRange) << c.set[0];
  }
}

TEST(Settings, TheChartTitleShowsEverySettingsEffectiveValue) {
  SimConfig config = DefaultSimConfig();
  std::string error;
  ASSERT_TRUE(ApplySettings(
      config, Parse({"herb-incubation=60", "carn-lifespan-min=5", "min-carnivores=0"}), &error));
  const std::string title = RunPlotTitle(7, 0, 5000000000, config);
  // The last tick does not fit in 32 bits and must still be printed whole. Searching with rfind
  // from position 0 can only match at the very start, so this checks a prefix.
  EXPECT_EQ(title.rfind("Larvium, seed 7, ticks 0 to 5000000000: min-herbivores=5, ", 0), 0u)
      << title;
  // The carnivores' maximum moved with their minimum; the ones left alone are
  // there too.
  for (const char* shown : {"min-carnivores=0", "herb-incubation=60", "carn-lifespan-min=5",
                            "carn-lifespan-max=25", "abno-incubation=100"}) {
    EXPECT_NE(title.find(shown), std::string::npos) << shown;
  }
  // One equals sign for each of the 14 settings, so a missing or doubled one shows up even if its
  // name is not in the list above.
  EXPECT_EQ(std::count(title.begin(), title.end(), '='), 14);
}

class SettingsInTheMenu : public DialogTest {};

TEST_F(SettingsInTheMenu, TheMenuShowsWhatWasSet) {
  std::string error;
  ASSERT_TRUE(ApplySettings(world.Config,
                            Parse({"min-herbivores=12", "herb-lifespan-min=7",
                                   "herb-lifespan-max=61", "abno-incubation=490"}),
                            &error));
  // The key has to be queued before the menu opens, because the test cannot press one while
  // ShowConfiguration runs.
  platform.PushKey(kKeyEsc, platform.NowMs() + 50);
  ShowConfiguration();
  ASSERT_FALSE(platform.screens.empty());
  const uint8_t* shown = platform.screens[0].data();
  // The fourth argument matches the length of the expected text, 23 characters here, and has to
  // change along with it.
  EXPECT_EQ(ReadText(shown, 55, 43, 23, 4, 10), "Minimum Herbivores: 12%");
  EXPECT_EQ(ReadText(shown, 55, 58, 26, 4, 10), "Min Herb. Lifespan: 07 min");
  // Stored as a range of 61 - 7 = 54 and added to the minimum again for display.
  EXPECT_EQ(ReadText(shown, 190, 58, 26, 4, 10), "Max Herb. Lifespan: 61 min");
  EXPECT_EQ(ReadText(shown, 190, 113, 21, 4, 10), "Abno. Incubation: 490");
}

}  // namespace
