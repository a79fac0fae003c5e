/*
 * Keeps one table of settings that drives parsing, applying, showing and the help text. A
 * command-line value is first parsed against the table alone, then applied to a configuration,
 * where a maximum lifespan can be checked against its actual minimum. Maximums are stored as a
 * distance above the minimum, so code that reads or writes one converts between the two forms.
 */
#include "experiment/settings.h"

#include <algorithm>
#include <cstdint>

namespace {

// The first pair bounds the minimum itself, the second the distance from minimum to maximum, so a
// maximum can lie between 1 + 4 = 5 and 15 + 75 = 90.
constexpr int kLifespanMinLo = 1, kLifespanMinHi = 15;
constexpr int kRangeLo = 4, kRangeHi = 75;

std::vector<SettingInfo> MakeSettings() {
  std::vector<SettingInfo> all = {{"min-herbivores", SettingKind::kMinHerbPercent, -1, 1, 0, 20},
                                  {"min-carnivores", SettingKind::kMinCarnPercent, -1, 1, 0, 20}};
  // Diet codes: 0 Abnormal, 1 Herbivore, 2 Carnivore, 3 Omnivore.
  const std::pair<std::string, int> diets[] = {
      {"herb", kHerbivore}, {"carn", kCarnivore}, {"omni", kOmnivore}, {"abno", kAbnormal}};
  for (const auto& [prefix, diet] : diets) {
    all.push_back({prefix + "-lifespan-min", SettingKind::kLifespanMin, diet, 1, kLifespanMinLo,
                   kLifespanMinHi});
    all.push_back(
        {prefix + "-lifespan-max", SettingKind::kLifespanMax, diet, 1, kRangeLo, kRangeHi});
    all.push_back({prefix + "-incubation", SettingKind::kIncubation, diet, 10, 10, 500});
  }
  return all;
}

// Returns a reference so that one switch serves both reading and writing. For a maximum lifespan
// it is the stored range, not the maximum. The percentages must not reach an indexed array, as
// their diet is -1.
int16_t& Field(SimConfig& config, const SettingInfo& s) {
  switch (s.kind) {
    case SettingKind::kMinHerbPercent:
      return config.minHerbPercent;
    case SettingKind::kMinCarnPercent:
      return config.minCarnPercent;
    case SettingKind::kLifespanMin:
      return config.lifespanMin[s.diet];
    case SettingKind::kLifespanMax:
      return config.lifespanRange[s.diet];
    case SettingKind::kIncubation:
      break;
  }
  return config.incubation[s.diet];
}

// The shown bounds of a setting: a maximum's are its minimum plus the range's.
std::string RangeText(const SettingInfo& s) {
  std::string text;
  if (s.kind == SettingKind::kLifespanMax) {
    text = std::to_string(kLifespanMinLo + s.lo) + ".." + std::to_string(kLifespanMinHi + s.hi) +
           ", from its minimum + " + std::to_string(s.lo) + " to its minimum + " +
           std::to_string(s.hi);
  } else {
    text = std::to_string(s.lo) + ".." + std::to_string(s.hi);
  }
  if (s.step != 1) text += " in steps of " + std::to_string(s.step);
  return text;
}

std::string Unit(const SettingInfo& s) {
  if (s.diet < 0) return " (percent)";
  if (s.kind == SettingKind::kIncubation) return " (egg counter steps)";
  return " (minutes)";
}

}  // namespace

const std::vector<SettingInfo>& AllSettings() {
  // Built on the first call and not changed afterwards, so the pointers FindSetting hands out stay
  // valid.
  static const std::vector<SettingInfo> all = MakeSettings();
  return all;
}

const SettingInfo* FindSetting(const std::string& name) {
  for (const SettingInfo& s : AllSettings()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

// Splits at the first '=', so a second one lands in the digits and is refused. The output is
// written only on success.
bool ParseSetting(const std::string& text, SettingValue* out, std::string* error) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) {
    *error = "--set needs NAME=VALUE, not \"" + text + "\" (see --help for the names)";
    return false;
  }
  const std::string name = text.substr(0, eq), digits = text.substr(eq + 1);
  const SettingInfo* s = FindSetting(name);
  if (!s) {
    *error = "--set: unknown setting \"" + name +
             "\"; the names are min-herbivores, min-carnivores and <diet>-lifespan-min, "
             "<diet>-lifespan-max, <diet>-incubation for the diets herb, carn, omni, abno";
    return false;
  }
  long value = -1;
  // Only plain digits pass, so signs and spaces are refused, and the limit of six characters keeps
  // std::stol from overflowing.
  const bool isNumber =
      !digits.empty() && digits.size() <= 6 &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (isNumber) value = std::stol(digits);
  // A maximum gets its widest bounds here, 5 to 90. A value of 90 passes even if the minimum is
  // 10, and ApplySettings then refuses it because that minimum allows only 85.
  const long lo = s->kind == SettingKind::kLifespanMax ? kLifespanMinLo + s->lo : s->lo;
  const long hi = s->kind == SettingKind::kLifespanMax ? kLifespanMinHi + s->hi : s->hi;
  // The step is tested on the value itself, which works because the lower bounds are multiples of
  // their steps: an incubation of 20 passes, 25 does not.
  if (!isNumber || value < lo || value > hi || value % s->step != 0) {
    *error = "--set " + name + " must be " + RangeText(*s) + ", not \"" + digits + "\"";
    return false;
  }
  out->setting = s;
  out->value = static_cast<int>(value);
  return true;
}

int SettingShown(const SimConfig& config, const SettingInfo& setting) {
  // Field needs a configuration it may modify, so a copy is read. A stored range of 20 above a
  // minimum of 10 shows as 30.
  SimConfig copy = config;
  int value = Field(copy, setting);
  if (setting.kind == SettingKind::kLifespanMax) value += config.lifespanMin[setting.diet];
  return value;
}

bool ApplySettings(SimConfig& config, const std::vector<SettingValue>& values, std::string* error) {
  // All changes go to a copy that replaces the caller's configuration only after the last pass, so
  // a failure midway leaves nothing half applied.
  SimConfig next = config;
  // Minimums first, so that a maximum given beside its minimum is measured
  // from the new minimum; a minimum alone moves the maximum with it, as in
  // the menu.
  for (int pass = 0; pass < 3; ++pass) {
    // Within a pass the values keep their given order, so a later duplicate overwrites an earlier
    // one.
    for (const SettingValue& v : values) {
      const SettingInfo& s = *v.setting;
      const int order = s.kind == SettingKind::kLifespanMin   ? 0
                        : s.kind == SettingKind::kLifespanMax ? 1
                                                              : 2;
      if (order != pass) continue;
      if (s.kind != SettingKind::kLifespanMax) {
        Field(next, s) = static_cast<int16_t>(v.value);
        continue;
      }
      const int minimum = next.lifespanMin[s.diet];
      // With a minimum of 10, a maximum of 50 is stored as 40, while 12 gives 2, below the least
      // range of 4, and is refused.
      const int range = v.value - minimum;
      if (range < s.lo || range > s.hi) {
        *error = "--set " + s.name + " must be from " + std::to_string(minimum + s.lo) + " to " +
                 std::to_string(minimum + s.hi) + " with a minimum lifespan of " +
                 std::to_string(minimum) + ", not " + std::to_string(v.value);
        return false;
      }
      Field(next, s) = static_cast<int16_t>(range);
    }
  }
  config = next;
  return true;
}

std::string SettingsHelp() {
  std::string text;
  for (const SettingInfo& s : AllSettings()) {
    std::string line = "    " + s.name;
    // Pads the name to a fixed column. Resizing would also cut a longer name, but the longest now
    // takes 21 of the 24 characters, indent included.
    line.resize(24, ' ');
    text += line + RangeText(s) + Unit(s) + "\n";
  }
  // As in the menu, the maximum is kept as its distance above the minimum.
  return text +
         "A lifespan minimum moves its maximum with it; a maximum given beside its minimum\n"
         "is measured from the new minimum.  The summary shows every value in effect.\n";
}
