// The Configuration Options Menu's parameters by name, for --set and the run
// summary: each with the menu's unit, step and bounds.  Lifespans are given
// as the menu shows them, a minimum and a maximum in minutes; the maximum is
// stored as the range above the minimum.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/world.h"

enum class SettingKind {
  kMinHerbPercent,
  kMinCarnPercent,
  kLifespanMin,
  kLifespanMax,
  kIncubation
};

struct SettingInfo {
  std::string name;  // "min-herbivores", "herb-lifespan-max", ...
  SettingKind kind;
  int diet;  // the diet of a lifespan or incubation; -1 for the two percentages
  int step;
  int lo, hi;  // for a maximum lifespan: the bounds of the range above the minimum
};

// Every parameter, in the order the summary lists them.
const std::vector<SettingInfo>& AllSettings();
const SettingInfo* FindSetting(const std::string& name);

// One "NAME=VALUE" of the command line, checked against the setting's own
// bounds and step (for a maximum lifespan, against the widest range any
// minimum allows; ApplySettings checks it against the world's minimum).
struct SettingValue {
  const SettingInfo* setting = nullptr;
  int value = 0;
};
bool ParseSetting(const std::string& text, SettingValue* out, std::string* error);

// The value a setting shows in the menu.
int SettingShown(const SimConfig& config, const SettingInfo& setting);

// Applies the values to the parameters as the menu would: minimums first (a
// maximum then moves with its minimum), then the maximums, then the rest; the
// last value given for a name counts.  Fails with a one-line message, leaving
// the parameters unchanged, when a maximum is outside what its minimum allows.
bool ApplySettings(SimConfig& config, const std::vector<SettingValue>& values, std::string* error);

// The names with their ranges, one line each, for --help.
std::string SettingsHelp();
