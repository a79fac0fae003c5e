#include "shell/options.h"

#include <cctype>
#include <limits>

#include "program/fatal.h"

namespace {

constexpr int kMaxScale = 16;

// Decimal digits only (no sign, no blanks), within 0..limit.
bool ParseUnsigned(const std::string& text, uint64_t limit, uint64_t* out) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *out = value;
  return true;
}

// A number of minutes, whole or with up to three decimals ("5", "0.5"), as
// milliseconds; above 0 and at most a million minutes.
bool ParseMinutes(const std::string& text, uint64_t* ms) {
  constexpr uint64_t kMaxMinutes = 1000000;
  const size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  if (dot != std::string::npos && (fraction.empty() || fraction.size() > 3)) return false;
  uint64_t minutes = 0, thousandths = 0;
  if (!ParseUnsigned(whole, kMaxMinutes, &minutes)) return false;
  fraction.resize(3, '0');
  if (!ParseUnsigned(fraction, 999, &thousandths)) return false;
  *ms = minutes * 60000 + thousandths * 60;
  return *ms > 0 && *ms <= kMaxMinutes * 60000;
}

enum class Kind { kFlag, kNumber, kFile, kText };

struct OptionInfo {
  const char* name;
  Kind kind;
};

constexpr OptionInfo kOptions[] = {
    {"--headless", Kind::kFlag},   {"--seed", Kind::kNumber},   {"--ticks", Kind::kNumber},
    {"--new", Kind::kFlag},        {"--continue", Kind::kFlag}, {"--stats", Kind::kFile},
    {"--screenshot", Kind::kFile}, {"--scale", Kind::kNumber},  {"--fullscreen", Kind::kFlag},
    {"--square", Kind::kFlag},     {"--nosound", Kind::kFlag},  {"--help", Kind::kFlag},
    {"--version", Kind::kFlag},
};

// The saved world's upkeep while the program runs.
constexpr OptionInfo kSaveOptions[] = {
    {"--autosave", Kind::kNumber},
    {"--to-tick", Kind::kNumber},
};

// The experiment options, parsed by ParseExperimentOption.
constexpr OptionInfo kExperimentOptions[] = {
    {"--set", Kind::kText},       {"--stats-every", Kind::kNumber},  {"--genes", Kind::kFile},
    {"--summary", Kind::kFile},   {"--plot", Kind::kFile},           {"--quiet", Kind::kFlag},
    {"--lineage", Kind::kFile},   {"--tree", Kind::kFile},           {"--gene-counts", Kind::kFile},
    {"--gene-plot", Kind::kFile}, {"--resume-outputs", Kind::kFlag},
};

const OptionInfo* FindOption(const std::string& name) {
  for (const OptionInfo& o : kOptions) {
    if (name == o.name) return &o;
  }
  for (const OptionInfo& o : kSaveOptions) {
    if (name == o.name) return &o;
  }
  for (const OptionInfo& o : kExperimentOptions) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

bool IsExperimentOption(const std::string& name) {
  for (const OptionInfo& o : kExperimentOptions) {
    if (name == o.name) return true;
  }
  return false;
}

// One experiment option with its value; an empty result, or the error line.
std::string ParseExperimentOption(const std::string& name, const std::string& value,
                                  CommandLine& line) {
  if (name == "--set") {
    SettingValue setting;
    std::string error;
    if (!ParseSetting(value, &setting, &error)) return error;
    line.settings.push_back(setting);
  } else if (name == "--stats-every") {
    uint64_t n = 0;
    if (!ParseUnsigned(value, std::numeric_limits<int32_t>::max(), &n) || n < 1) {
      return "--stats-every needs a whole number of ticks, 1 or more, not \"" + value + "\"";
    }
    line.statsEvery = n;
  } else if (name == "--quiet") {
    line.quiet = true;
  } else if (name == "--resume-outputs") {
    line.resumeOutputs = true;
  } else {  // the file options
    if (value.empty()) return name + " needs a file name";
    (name == "--genes"         ? line.genesPath
     : name == "--summary"     ? line.summaryPath
     : name == "--lineage"     ? line.lineagePath
     : name == "--tree"        ? line.treePath
     : name == "--gene-counts" ? line.geneCountsPath
     : name == "--gene-plot"   ? line.genePlotPath
                               : line.plotPath) = value;
  }
  return {};
}

}  // namespace

bool IsBugTestArgument(const std::string& arg) {
  std::string text;
  for (char c : arg) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!text.empty() && (text[0] == '-' || text[0] == '/' || text[0] == '\\')) text.erase(0, 1);
  return text == "BUGTEST";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CommandLine& line = result.line;
  auto fail = [&result](const std::string& message) {
    result.ok = false;
    result.error = message;
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      line.programArgs.push_back(arg);
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = arg;
    std::optional<std::string> value;
    const size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const OptionInfo* option = FindOption(name);
    if (!option) {
      line.warnings.push_back("ignoring unknown option " + name);
      line.programArgs.push_back(arg);
      continue;
    }
    if (option->kind == Kind::kFlag) {
      if (value) return fail(name + " takes no value");
    } else if (!value) {
      if (i + 1 >= args.size()) return fail(name + " needs a value");
      value = args[++i];
    }

    if (IsExperimentOption(name)) {
      const std::string error = ParseExperimentOption(name, value.value_or(""), line);
      if (!error.empty()) return fail(error);
    } else if (name == "--headless") {
      line.headless = true;
    } else if (name == "--new" || name == "--continue") {
      const StartAnswer answer = name == "--new" ? StartAnswer::kNew : StartAnswer::kContinue;
      if (line.answer != StartAnswer::kAsk && line.answer != answer) {
        return fail("--new and --continue cannot both be given");
      }
      line.answer = answer;
    } else if (name == "--fullscreen") {
      line.fullscreen = true;
    } else if (name == "--square") {
      line.square = true;
    } else if (name == "--nosound") {
      line.noSound = true;
    } else if (name == "--help") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else if (name == "--seed") {
      uint64_t n = 0;
      if (!ParseUnsigned(*value, std::numeric_limits<uint64_t>::max(), &n)) {
        return fail("--seed needs a whole number from 0 to 18446744073709551615, not \"" + *value +
                    "\"");
      }
      line.seed = n;
    } else if (name == "--ticks") {
      uint64_t n = 0;
      if (!ParseUnsigned(*value, std::numeric_limits<int64_t>::max(), &n)) {
        return fail("--ticks needs a whole number of ticks, 0 or more, not \"" + *value + "\"");
      }
      line.ticks = n;
    } else if (name == "--to-tick") {
      uint64_t n = 0;
      if (!ParseUnsigned(*value, std::numeric_limits<uint32_t>::max(), &n)) {
        return fail("--to-tick needs the world's tick to end at, 0 or more, not \"" + *value +
                    "\"");
      }
      line.toTick = n;
    } else if (name == "--autosave") {
      uint64_t ms = 0;
      if (!ParseMinutes(*value, &ms)) {
        return fail("--autosave needs a number of minutes above 0 (such as 5 or 0.5), not \"" +
                    *value + "\"");
      }
      line.autosaveMs = ms;
    } else if (name == "--scale") {
      uint64_t n = 0;
      if (!ParseUnsigned(*value, kMaxScale, &n) || n < 1) {
        return fail("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                    ", not \"" + *value + "\"");
      }
      line.scale = static_cast<int>(n);
    } else {  // the two file options
      if (value->empty()) return fail(name + " needs a file name");
      (name == "--stats" ? line.statsPath : line.screenshotPath) = *value;
    }
  }
  if (line.headless && !line.ticks && !line.toTick && !line.help && !line.version) {
    return fail("--headless needs --ticks N or --to-tick N (a headless run has no one to quit it)");
  }
  result.ok = true;
  return result;
}

std::string VersionText() {
  return std::string(kBannerLine) + "\n";
}

std::string HelpText() {
  return "Usage: larvium [options] [BUGTEST]\n"
         "\n"
         "An artificial-life simulation of bugs in a generated world.\n"
         "\n"
         "Options:\n"
         "  --headless         run without a window (needs --ticks)\n"
         "  --seed N           seed the random generator with N (0..18446744073709551615)\n"
         "  --ticks N          after N ticks, save and end as quitting does (0: no tick)\n"
         "  --new              make a new world even when Larvium.SIM exists\n"
         "  --continue         continue Larvium.SIM without asking\n"
         "  --stats FILE       write the population after every tick as CSV\n"
         "  --screenshot FILE  when the simulation ends, write the screen as a PNG\n"
         "  --autosave MINUTES save every MINUTES minutes of real time (such as 10 or 0.5)\n"
         "  --to-tick N        end as quitting does once the world's tick count is N\n"
         "  --scale N          window size as a whole multiple of 320x200 (1..16)\n"
         "  --fullscreen       start in desktop fullscreen (Alt+Enter toggles)\n"
         "  --square           square pixels instead of the 4:3 picture\n"
         "  --nosound          no speaker sound\n"
         "  --set NAME=VALUE   set a Configuration Options Menu parameter (repeatable)\n"
         "  --stats-every N    --stats, --genes and --gene-counts lines every N ticks\n"
         "                     and at the last\n"
         "  --genes FILE       write gene statistics of each eating style as CSV\n"
         "  --summary FILE     when the run ends, write its summary as JSON\n"
         "  --plot FILE        when the run ends, write a chart of its populations (PNG)\n"
         "  --lineage FILE     write every bug's life as CSV (the ALife phylogeny form)\n"
         "  --tree FILE        when the run ends, write the living bugs' maternal\n"
         "                     genealogy as Newick\n"
         "  --gene-counts FILE write how many bugs of each diet carry each gene value\n"
         "  --gene-plot FILE   when the run ends, write a chart of the genes (PNG)\n"
         "  --resume-outputs   a continued world's CSV files, summary and plot go on from\n"
         "                     the run that saved it (files cut back to its tick)\n"
         "  --quiet            no progress line on standard error in a headless run\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "BUGTEST (also /bugtest, -bugtest) shows every bug sprite set in all 64 colours\n"
         "before the simulation starts.\n"
         "\n"
         "Settings for --set, in the menu's units (lifespans as minimum and maximum):\n" +
         SettingsHelp();
}
