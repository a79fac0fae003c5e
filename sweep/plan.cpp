/*
 * Reads a sweep's seeds and settings from text or JSON, expands them into runs, and writes the
 * plan out as JSON and as one shell line per run. Settings from a request or a saved plan both
 * pass through ParseSweepSetting. ExpandRuns turns plan.settings and plan.seeds into plan.runs, so
 * it must come before JobsText or PlanJson can write any runs. LoadPlan hands sweep.json to
 * ParsePlanJson, which rebuilds the runs and compares their ids with the saved ones. The parsers
 * that take an error pointer fill it when they return false, and assign their result only on
 * success.
 */
#include "plan.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "shell_quote.h"
#include "sweep_files.h"

using Json = nlohmann::ordered_json;

namespace {

// The range of a setting value as text: generous, larvium checks the real
// bounds (a value out of them is a failed run, reported by gather).
constexpr size_t kMaxValueDigits = 9;

bool ParseSeed(const std::string& text, uint64_t* seed) {
  return ParseCount(text, seed);
}

// Accepts an optional minus and one to nine digits, so "-12" passes while "-", "+5" and
// "1234567890" do not. Nine digits fit even a 32-bit long, so the std::stol calls in
// ParseSweepSetting cannot throw, and the sums and differences it forms for a range cannot
// overflow.
bool IsIntegerText(const std::string& text) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() == start || text.size() - start > kMaxValueDigits) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// A trailing separator yields a last empty part, which getline alone would swallow; "1,2," is
// therefore refused by the callers' number checks instead of passing as "1,2". Empty text gives no
// parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

// Width of the decimal form of n, for ids that sort in plan order.
int DigitsOf(size_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

bool ParseCount(const std::string& text, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so v never wraps. For the largest value, 18446744073709551615, the
    // last step has v equal to the limit and passes; with a final 6 the limit drops by one and the
    // text is refused.
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *value = v;
  return true;
}

bool ParseSeedList(const std::string& text, std::vector<uint64_t>* seeds, std::string* error) {
  std::vector<uint64_t> out;
  // Remembers seeds across all parts, so overlapping ranges such as 1-5,4 are caught as well as
  // plain repeats. The seed is part of the run's id, so a repeat would give two runs the same
  // folder.
  std::set<uint64_t> seen;
  if (text.empty()) {
    *error = "an empty seed list";
    return false;
  }
  for (const std::string& part : Split(text, ',')) {
    uint64_t first = 0, last = 0;
    size_t dash = part.find('-');
    // A part without a dash is a range of one, with the same text read into both ends. "5-" and
    // "-5" fail because ParseCount refuses the empty side.
    bool ok = dash == std::string::npos ? ParseSeed(part, &first) && ParseSeed(part, &last)
                                        : ParseSeed(part.substr(0, dash), &first) &&
                                              ParseSeed(part.substr(dash + 1), &last);
    if (!ok || last < first) {
      *error = "bad seed list '" + text + "' (use e.g. 1-32 or 1,5,9-12)";
      return false;
    }
    // The loop has no end condition and breaks after handling last: with last at the top of
    // uint64_t, s <= last would hold forever. The size check inside stops a huge range soon after
    // the limit instead of filling memory.
    for (uint64_t s = first;; ++s) {
      if (!seen.insert(s).second) {
        *error = "seed " + std::to_string(s) + " is listed twice";
        return false;
      }
      out.push_back(s);
      if (out.size() > kMaxSweepRuns) {
        *error = "more than " + std::to_string(kMaxSweepRuns) + " seeds";
        return false;
      }
      if (s == last) break;
    }
  }
  *seeds = std::move(out);
  return true;
}

// The two minimum counts, plus each of the four diets joined to each of the three suffixes, so
// "herb-incubation" is known and "herbivore-incubation" is not.
bool IsKnownSettingName(const std::string& name) {
  if (name == "min-herbivores" || name == "min-carnivores") return true;
  for (const char* diet : {"herb", "carn", "omni", "abno"}) {
    for (const char* what : {"-lifespan-min", "-lifespan-max", "-incubation"}) {
      if (name == std::string(diet) + what) return true;
    }
  }
  return false;
}

bool ParseSweepSetting(const std::string& text, SweepSetting* setting, std::string* error) {
  size_t eq = text.find('=');
  std::string name = text.substr(0, eq);
  if (eq == std::string::npos || !IsKnownSettingName(name)) {
    *error = "bad setting '" + text +
             "' (use NAME=V1,V2,... with NAME one of min-herbivores, min-carnivores, "
             "DIET-lifespan-min, DIET-lifespan-max, DIET-incubation; DIET herb, carn, omni, abno)";
    return false;
  }
  SweepSetting result{name, {}};
  // Both single values and range steps go through here, so a value that a range already produced
  // is also refused: "1:3:1,2" lists 2 twice.
  const auto add = [&](long value) {
    // Kept as larvium's summary writes it ("05" and "-0" would never match).
    std::string canonical = std::to_string(value);
    for (const std::string& earlier : result.values) {
      if (earlier == canonical) {
        *error = "value " + canonical + " of " + name + " is listed twice";
        return false;
      }
    }
    result.values.push_back(canonical);
    return true;
  };
  for (const std::string& value : Split(text.substr(eq + 1), ',')) {
    const std::vector<std::string> range = Split(value, ':');
    // Only exactly three parts make a range. "1:5" falls through to the whole-number check below
    // and is refused there, because a colon is not a digit.
    if (range.size() == 3) {
      if (!IsIntegerText(range[0]) || !IsIntegerText(range[1]) || !IsIntegerText(range[2]) ||
          std::stol(range[2]) <= 0 || std::stol(range[1]) < std::stol(range[0])) {
        *error = "bad range '" + value + "' for " + name +
                 " (FIRST:LAST:STEP, whole numbers, LAST not below FIRST, STEP from 1)";
        return false;
      }
      const long first = std::stol(range[0]), last = std::stol(range[1]),
                 step = std::stol(range[2]);
      // The quotient is one less than the number of values, so >= allows exactly kMaxSweepRuns of
      // them. Checking first avoids building a long list only to reject it.
      if ((last - first) / step >= static_cast<long>(kMaxSweepRuns)) {
        *error = "the range '" + value + "' for " + name + " has too many values";
        return false;
      }
      // LAST is included only when a step lands on it: 10:20:4 gives 10, 14 and 18.
      for (long v = first; v <= last; v += step) {
        if (!add(v)) return false;
      }
      continue;
    }
    if (!IsIntegerText(value)) {
      *error = "bad value '" + value + "' for " + name + " (a whole number or FIRST:LAST:STEP)";
      return false;
    }
    if (!add(std::stol(value))) return false;
  }
  // Reached by "NAME=" with nothing after it, since Split returns no parts for empty text.
  if (result.values.empty()) {
    *error = "no values for " + name + " (use NAME=V1,V2,...)";
    return false;
  }
  *setting = std::move(result);
  return true;
}

// Rebuilds plan.runs from scratch, so it may be called again after the settings or seeds change.
// Without settings there is one combination, and each seed gives one run.
bool ExpandRuns(SweepPlan& plan, std::string* error) {
  size_t combinations = 1;
  std::set<std::string> names;
  for (const SweepSetting& s : plan.settings) {
    if (!names.insert(s.name).second) {
      *error = "setting " + s.name + " is given twice (list its values in one --set)";
      return false;
    }
    combinations *= s.values.size();
    // Stopping once the limit is passed keeps the product from growing until it wraps round; the
    // check after the loop then reports it.
    if (combinations > kMaxSweepRuns) break;
  }
  if (plan.seeds.empty() || combinations * plan.seeds.size() > kMaxSweepRuns ||
      combinations > kMaxSweepRuns) {
    *error = "a sweep has 1 to " + std::to_string(kMaxSweepRuns) + " runs";
    return false;
  }
  plan.runs.clear();
  // Numbers are padded to the width of the last one: with 12 combinations the fifth is c05, and
  // its run with seed 3 is c05-s3.
  int width = DigitsOf(combinations);
  for (size_t c = 0; c < combinations; ++c) {
    // The first setting varies slowest, like nested loops in the order given.
    std::vector<std::pair<std::string, std::string>> values;
    size_t rest = c;
    // Reads c as a number with mixed digits, the last setting being the lowest digit. With two
    // values of A and three of B, c = 4 gives B index 4 % 3 = 1, then rest 1 and A index 1.
    // Inserting at the front restores the order of plan.settings.
    for (size_t i = plan.settings.size(); i-- > 0;) {
      const SweepSetting& s = plan.settings[i];
      values.insert(values.begin(), {s.name, s.values[rest % s.values.size()]});
      rest /= s.values.size();
    }
    std::string number = std::to_string(c + 1);
    number.insert(0, width - number.size(), '0');
    for (uint64_t seed : plan.seeds) {
      plan.runs.push_back(
          {"c" + number + "-s" + std::to_string(seed), static_cast<int>(c + 1), seed, values});
    }
  }
  return true;
}

// The job line and the gathering code both find a run's files through this path, so they must keep
// sharing it.
std::string RunFolder(const SweepPlan& plan, const SweepRun& run) {
  return plan.out + "/runs/" + run.id;
}

std::string JobLine(const SweepPlan& plan, const SweepRun& run) {
  // Old outputs go first, so a run that is stopped part way leaves no
  // summary behind; the exit code is kept for gather (Slurm has no joblog).
  // Without its folder the job ends at once (its exit code must not land
  // in whatever folder the job started in).  The run's own lock, held until
  // larvium ends, makes a second start of the same run (a cancelled array's
  // task still ending beside the next array's) wait for the first to end
  // rather than write into the same files.
  std::string line = "cd " + ShellQuote(RunFolder(plan, run)) +
                     " || exit 1; exec 9>>.run-lock && flock 9 || exit 1; "
                     "rm -f summary.json exit-code; ";
  const std::string fresh = "--headless --new --seed " + std::to_string(run.seed) + " --ticks " +
                            std::to_string(plan.ticks);
  // $start stays unquoted in the shell line so that it splits into separate arguments; it holds
  // nothing but fixed options and whole numbers, so no quoting is lost.
  if (plan.autosaveMinutes > 0) {
    // A world saved by an earlier attempt goes on from its save, its outputs
    // cut back to the save's tick (larvium --resume-outputs).
    line += "if [ -f Larvium.SIM ]; then start='--headless --continue --to-tick " +
            std::to_string(plan.ticks) + "'; else start='" + fresh + "'; fi; " +
            ShellQuote(plan.larvium) + " $start";
  } else {
    line += ShellQuote(plan.larvium) + " " + fresh;
  }
  for (const auto& [name, value] : run.settings) line += " --set " + ShellQuote(name + "=" + value);
  line += " --stats stats.csv";
  if (plan.statsEvery > 0) line += " --stats-every " + std::to_string(plan.statsEvery);
  if (plan.genes) line += " --genes genes.csv";
  if (plan.lineage) line += " --lineage lineage.csv";
  if (plan.geneCounts) line += " --gene-counts gene-counts.csv";
  if (plan.tree) line += " --tree tree.nwk";
  if (plan.autosaveMinutes > 0) {
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%g", plan.autosaveMinutes);
    line += " --resume-outputs --autosave " + std::string(minutes);
  }
  // The code is saved in a variable at once, because the echo that writes the file would replace
  // $?. Exiting with it passes larvium's result on to whatever started the job.
  line +=
      " --summary summary.json </dev/null >larvium.log 2>&1; code=$?; echo $code >exit-code; "
      "exit $code";
  return line;
}

std::string JobsText(const SweepPlan& plan) {
  std::string text;
  for (const SweepRun& run : plan.runs) text += JobLine(plan, run) + "\n";
  return text;
}

std::string PlanJson(const SweepPlan& plan) {
  Json j;
  j["program"] = "larvium-sweep";
  j["out"] = plan.out;
  j["larvium"] = plan.larvium;
  j["ticks"] = plan.ticks;
  j["seeds"] = plan.seeds;
  // Json here is the ordered kind, so settings are saved in the order given. ExpandRuns numbers
  // the combinations by that order; sorted keys could give the same ids other settings when the
  // plan is read back.
  Json settings = Json::object();
  for (const SweepSetting& s : plan.settings) settings[s.name] = s.values;
  j["settings"] = settings;
  j["stats_every"] = plan.statsEvery;
  j["genes"] = plan.genes;
  j["lineage"] = plan.lineage;
  j["gene_counts"] = plan.geneCounts;
  j["tree"] = plan.tree;
  j["autosave_minutes"] = plan.autosaveMinutes;
  Json runs = Json::array();
  for (const SweepRun& r : plan.runs) {
    Json values = Json::object();
    for (const auto& [name, value] : r.settings) values[name] = value;
    runs.push_back(
        {{"id", r.id}, {"combination", r.combination}, {"seed", r.seed}, {"settings", values}});
  }
  j["runs"] = runs;
  return j.dump(2) + "\n";
}

bool ParsePlanJson(const std::string& text, SweepPlan* plan, std::string* error) {
  // With exceptions switched off, broken JSON comes back as a discarded value, which is tested
  // first below. Later at() and get() calls still throw, and the catch turns that into an error
  // text.
  Json j = Json::parse(text, nullptr, false);
  try {
    if (j.is_discarded() || !j.is_object() || j.value("program", "") != "larvium-sweep") {
      *error = "not a larvium-sweep plan";
      return false;
    }
    SweepPlan p;
    p.out = j.at("out").get<std::string>();
    p.larvium = j.at("larvium").get<std::string>();
    p.ticks = j.at("ticks").get<uint64_t>();
    p.seeds = j.at("seeds").get<std::vector<uint64_t>>();
    for (const auto& [name, values] : j.at("settings").items()) {
      SweepSetting s{name, values.get<std::vector<std::string>>()};
      std::string ignored;
      SweepSetting checked;
      // The values are joined back into NAME=V1,V2 form so that a saved plan meets the same checks
      // on names, numbers and repeats as a new request.
      std::string joined = name + "=";
      for (size_t i = 0; i < s.values.size(); ++i) joined += (i ? "," : "") + s.values[i];
      if (!ParseSweepSetting(joined, &checked, &ignored)) {
        *error = "bad setting in the plan: " + ignored;
        return false;
      }
      p.settings.push_back(s);
    }
    p.statsEvery = j.at("stats_every").get<uint64_t>();
    p.genes = j.at("genes").get<bool>();
    // Plans made before these outputs existed ask for none of them.
    p.lineage = j.value("lineage", false);
    p.geneCounts = j.value("gene_counts", false);
    p.tree = j.value("tree", false);
    p.autosaveMinutes = j.value("autosave_minutes", 0.0);
    // JobsText gives each job one line and JobLine starts with a cd to the run's folder, so the
    // paths must fit a line and the folder must be absolute. The empty test comes before p.out[0]
    // is read.
    if (!FitsOnOneLine(p.out) || !FitsOnOneLine(p.larvium) || p.out.empty() || p.out[0] != '/') {
      *error = "bad folder or program path in the plan";
      return false;
    }
    // The runs follow from what was asked; recomputing them means a hand
    // edit of the run list cannot point a job at another folder.
    if (!ExpandRuns(p, error)) return false;
    const Json& runs = j.at("runs");
    if (!runs.is_array() || runs.size() != p.runs.size()) {
      *error = "the plan's run list does not match its seeds and settings";
      return false;
    }
    // An id carries the combination number and the seed, so a changed or reordered list is
    // noticed. The saved runs' settings are not used; the recomputed ones are.
    for (size_t i = 0; i < p.runs.size(); ++i) {
      if (runs[i].at("id").get<std::string>() != p.runs[i].id) {
        *error = "the plan's run list does not match its seeds and settings";
        return false;
      }
    }
    *plan = std::move(p);
    return true;
  } catch (const Json::exception&) {
    *error = "the plan is damaged (a field is missing or of the wrong kind)";
    return false;
  }
}

// Fills in what was asked for and nothing more: the output folder, the program path and the run
// list are left as a new SweepPlan has them, so ExpandRuns has still to be called. Absent ticks or
// seeds also keep their defaults.
bool ParsePlanRequest(const std::string& text, SweepPlan* plan, std::string* error) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "not a plan (a JSON object is expected)";
    return false;
  }
  try {
    SweepPlan p;
    if (j.contains("ticks")) p.ticks = j.at("ticks").get<uint64_t>();
    if (j.contains("seeds")) {
      const Json& seeds = j.at("seeds");
      if (seeds.is_string()) {
        if (!ParseSeedList(seeds.get<std::string>(), &p.seeds, error)) return false;
      } else {
        // An array of seeds is written out as "1,2,5" so that ParseSeedList applies its limit and
        // its check for repeats. An empty array becomes empty text and is refused.
        std::string list;
        for (const Json& s : seeds) {
          if (!list.empty()) list.push_back(',');
          list.append(std::to_string(s.get<uint64_t>()));
        }
        if (!ParseSeedList(list, &p.seeds, error)) return false;
      }
    }
    if (j.contains("settings")) {
      for (const auto& [name, values] : j.at("settings").items()) {
        std::string joined = name + "=";
        if (values.is_string()) {
          joined += values.get<std::string>();
        } else {
          bool first = true;
          for (const Json& v : values) {
            if (!first) joined.push_back(',');
            first = false;
            // Numbers are taken as JSON prints them, so 5 becomes "5" while 2.5 is refused later
            // as not whole. A string element may itself be a range, such as "10:20:4".
            joined.append(v.is_string() ? v.get<std::string>() : v.dump());
          }
        }
        SweepSetting setting;
        if (!ParseSweepSetting(joined, &setting, error)) return false;
        p.settings.push_back(setting);
      }
    }
    p.statsEvery = j.value("stats_every", uint64_t{0});
    p.genes = j.value("genes", false);
    p.lineage = j.value("lineage", false);
    p.geneCounts = j.value("gene_counts", false);
    p.tree = j.value("tree", false);
    p.autosaveMinutes = j.value("autosave_minutes", 0.0);
    if (p.autosaveMinutes < 0) {
      *error = "autosave_minutes below 0";
      return false;
    }
    *plan = std::move(p);
    return true;
  } catch (const Json::exception&) {
    *error = "a field of the plan is of the wrong kind";
    return false;
  }
}

// The plan keeps the folder stored inside sweep.json; the out argument only says where to look for
// that file and labels the errors.
bool LoadPlan(const std::string& out, SweepPlan* plan, std::string* error) {
  std::string text;
  if (!ReadWholeFile(out + "/sweep.json", &text)) {
    *error =
        "no plan in " + out + " (sweep.json missing or not a file; run larvium-sweep plan first)";
    return false;
  }
  if (!ParsePlanJson(text, plan, error)) {
    *error = out + "/sweep.json: " + *error;
    return false;
  }
  return true;
}
