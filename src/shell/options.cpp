/*
 * Turns the argument list into a CommandLine or a one-line error, and builds the --help text from
 * the same table. Each row of kOptions pairs an option's spelling and help with a handler that
 * checks the value and stores it. DefineOptions registers the rows with CLI11 and binds the
 * handlers to one CommandLine by reference, so that object must live as long as the app is used.
 * ParseCommandLine parses first, then goes through the arguments CLI11 left over to collect
 * warnings, and last checks that a headless run has an end. HelpText registers the same rows but
 * parses nothing.
 */
#include "shell/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <limits>

#include "experiment/command_line.h"
#include "program/fatal.h"

namespace {

// The help line of --scale spells this limit out as 16, so the two have to change together.
constexpr int kMaxScale = 16;

// Decimal digits only (no sign, no blanks), within 0..limit.
bool ParseUnsigned(const std::string& text, uint64_t limit, uint64_t* out) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards the
  // length too.
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests value * 10 + digit against limit without computing it, so nothing can overflow. With
    // limit 16, "17" fails at the 7 because 1 > (16 - 7) / 10 = 0, while "16" passes because 1 is
    // not above (16 - 6) / 10 = 1. The limit must be at least 9, or limit - digit could wrap
    // around.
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
  // Without a dot, find gives npos and substr takes the whole text. For ".5" this part is empty
  // and ParseUnsigned refuses it, so the leading 0 is required.
  const std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  // Refuses "5." as well as a fourth decimal, which the resize below would otherwise cut off
  // silently.
  if (dot != std::string::npos && (fraction.empty() || fraction.size() > 3)) return false;
  uint64_t minutes = 0, thousandths = 0;
  if (!ParseUnsigned(whole, kMaxMinutes, &minutes)) return false;
  // Padding on the right turns the decimals into thousandths: "0.5" becomes "500", and 500 * 60
  // gives 30000 ms. A whole number gets "000".
  fraction.resize(3, '0');
  if (!ParseUnsigned(fraction, 999, &thousandths)) return false;
  *ms = minutes * 60000 + thousandths * 60;
  // The whole part alone may be 1000000, so the upper bound is tested again here to refuse
  // "1000000.5". On a false result ms may already have been written, and callers must not use it.
  return *ms > 0 && *ms <= kMaxMinutes * 60000;
}

// What an option does with its value (empty for a flag): an empty result, or
// the error line.
using Take = std::string (*)(const std::string& value, CommandLine& line);

// One row of the option table. The handler is a plain function pointer, so the lambdas in the
// table can capture nothing and get their CommandLine as an argument.
struct OptionEntry {
  const char* group;      // the heading --help lists it under
  const char* name;       // "--seed"
  const char* valueName;  // "N"; nullptr for a flag
  const char* help;
  Take take;
};

constexpr const char* kRun = "Options";
constexpr const char* kWindow = "Window and sound";
constexpr const char* kExperiment = "Experiments";

std::string TakeFile(const char* name, const std::string& value, std::string& path) {
  // An empty value, as in --stats=, is an error, so an empty path in CommandLine keeps meaning
  // that the option was not given.
  if (value.empty()) return std::string(name) + " needs a file name";
  path = value;
  return {};
}

// Every option of the program, in the order --help lists them.  An option is
// added here and nowhere else (with a field of CommandLine for its value).
const OptionEntry kOptions[] = {
    {kRun, "--headless", nullptr, "run without a window (needs --ticks)",
     [](const std::string&, CommandLine& c) {
       c.headless = true;
       return std::string();
     }},
    {kRun, "--seed", "N", "seed the random generator with N (0..18446744073709551615)",
     [](const std::string& v, CommandLine& c) {
       uint64_t n = 0;
       if (!ParseUnsigned(v, std::numeric_limits<uint64_t>::max(), &n)) {
         return "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
       }
       // The field is optional, so a seed of 0 stays distinct from no seed at all.
       c.seed = n;
       return std::string();
     }},
    {kRun, "--ticks", "N", "after N ticks, save and end as quitting does (0: no tick)",
     [](const std::string& v, CommandLine& c) {
       uint64_t n = 0;
       if (!ParseUnsigned(v, std::numeric_limits<int64_t>::max(), &n)) {
         return "--ticks needs a whole number of ticks, 0 or more, not \"" + v + "\"";
       }
       c.ticks = n;
       return std::string();
     }},
    {kRun, "--new", nullptr, "make a new world even when Larvium.SIM exists",
     [](const std::string&, CommandLine& c) {
       // The row for --continue makes the mirrored test, so the clash is found whichever of the
       // two handlers runs first. Giving the same option twice is accepted.
       if (c.answer == StartAnswer::kContinue) {
         return std::string("--new and --continue cannot both be given");
       }
       c.answer = StartAnswer::kNew;
       return std::string();
     }},
    {kRun, "--continue", nullptr, "continue Larvium.SIM without asking",
     [](const std::string&, CommandLine& c) {
       if (c.answer == StartAnswer::kNew) {
         return std::string("--new and --continue cannot both be given");
       }
       c.answer = StartAnswer::kContinue;
       return std::string();
     }},
    {kRun, "--stats", "FILE", "write the population after every tick as CSV",
     [](const std::string& v, CommandLine& c) { return TakeFile("--stats", v, c.statsPath); }},
    {kRun, "--screenshot", "FILE", "when the simulation ends, write the screen as a PNG",
     [](const std::string& v, CommandLine& c) {
       return TakeFile("--screenshot", v, c.screenshotPath);
     }},
    {kRun, "--autosave", "MINUTES", "save every MINUTES minutes of real time (such as 10 or 0.5)",
     [](const std::string& v, CommandLine& c) {
       uint64_t ms = 0;
       if (!ParseMinutes(v, &ms)) {
         return "--autosave needs a number of minutes above 0 (such as 5 or 0.5), not \"" + v +
                "\"";
       }
       c.autosaveMs = ms;
       return std::string();
     }},
    {kRun, "--to-tick", "N", "end as quitting does once the world's tick count is N",
     [](const std::string& v, CommandLine& c) {
       uint64_t n = 0;
       if (!ParseUnsigned(v, std::numeric_limits<uint32_t>::max(), &n)) {
         return "--to-tick needs the world's tick to end at, 0 or more, not \"" + v + "\"";
       }
       c.toTick = n;
       return std::string();
     }},
    {kRun, "--help", nullptr, "show this text",
     [](const std::string&, CommandLine& c) {
       c.help = true;
       return std::string();
     }},
    {kRun, "--version", nullptr, "show the version",
     [](const std::string&, CommandLine& c) {
       c.version = true;
       return std::string();
     }},
    {kWindow, "--scale", "N", "window size as a whole multiple of 320x200 (1..16)",
     [](const std::string& v, CommandLine& c) {
       uint64_t n = 0;
       // ParseUnsigned lets 0 through, but a scale of 0 is the default that stands for the largest
       // multiple fitting the desktop, so it cannot be asked for by number.
       if (!ParseUnsigned(v, kMaxScale, &n) || n < 1) {
         return "--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + ", not \"" +
                v + "\"";
       }
       c.scale = static_cast<int>(n);
       return std::string();
     }},
    {kWindow, "--fullscreen", nullptr, "start in desktop fullscreen (Alt+Enter toggles)",
     [](const std::string&, CommandLine& c) {
       c.fullscreen = true;
       return std::string();
     }},
    {kWindow, "--square", nullptr, "square pixels instead of the 4:3 picture",
     [](const std::string&, CommandLine& c) {
       c.square = true;
       return std::string();
     }},
    {kWindow, "--nosound", nullptr, "no speaker sound",
     [](const std::string&, CommandLine& c) {
       c.noSound = true;
       return std::string();
     }},
    {kExperiment, "--set", "NAME=VALUE",
     "set a setting of the options menu (repeatable; listed below)",
     [](const std::string& v, CommandLine& c) {
       SettingValue setting;
       std::string error;
       // ParseSetting words its own error line, which is passed on unchanged.
       if (!ParseSetting(v, &setting, &error)) return error;
       // Repeats are appended, not merged: the same name given twice leaves two entries, in the
       // order their handlers ran.
       c.settings.push_back(setting);
       return std::string();
     }},
    {kExperiment, "--stats-every", "N",
     "--stats, --genes and --gene-counts lines every N ticks and at the last",
     [](const std::string& v, CommandLine& c) {
       uint64_t n = 0;
       // Zero is refused because it is no usable interval; without the option the field stays at
       // 1, a line for every tick.
       if (!ParseUnsigned(v, std::numeric_limits<int32_t>::max(), &n) || n < 1) {
         return "--stats-every needs a whole number of ticks, 1 or more, not \"" + v + "\"";
       }
       c.statsEvery = n;
       return std::string();
     }},
    {kExperiment, "--genes", "FILE", "write gene statistics of each eating style as CSV",
     [](const std::string& v, CommandLine& c) { return TakeFile("--genes", v, c.genesPath); }},
    {kExperiment, "--summary", "FILE", "when the run ends, write its summary as JSON",
     [](const std::string& v, CommandLine& c) { return TakeFile("--summary", v, c.summaryPath); }},
    {kExperiment, "--plot", "FILE", "when the run ends, write a chart of its populations (PNG)",
     [](const std::string& v, CommandLine& c) { return TakeFile("--plot", v, c.plotPath); }},
    {kExperiment, "--lineage", "FILE", "write every bug's life as CSV (the ALife phylogeny form)",
     [](const std::string& v, CommandLine& c) { return TakeFile("--lineage", v, c.lineagePath); }},
    {kExperiment, "--tree", "FILE",
     "when the run ends, write the living bugs' maternal genealogy as Newick",
     [](const std::string& v, CommandLine& c) { return TakeFile("--tree", v, c.treePath); }},
    {kExperiment, "--gene-counts", "FILE",
     "write how many bugs of each eating style carry each gene value, as CSV",
     [](const std::string& v, CommandLine& c) {
       return TakeFile("--gene-counts", v, c.geneCountsPath);
     }},
    {kExperiment, "--gene-plot", "FILE", "when the run ends, write a chart of the genes (PNG)",
     [](const std::string& v, CommandLine& c) {
       return TakeFile("--gene-plot", v, c.genePlotPath);
     }},
    {kExperiment, "--resume-outputs", nullptr,
     "a continued world's CSV files, summary and plot go on from the run that saved it",
     [](const std::string&, CommandLine& c) {
       c.resumeOutputs = true;
       return std::string();
     }},
    {kExperiment, "--quiet", nullptr, "no progress line on standard error in a headless run",
     [](const std::string&, CommandLine& c) {
       c.quiet = true;
       return std::string();
     }},
};

// Looks for the exact spelling, dashes included, so the caller must cut off any "=value" first.
// Returns nullptr for an unknown name.
const OptionEntry* FindOption(const std::string& name) {
  for (const OptionEntry& o : kOptions) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

// Only the list of settings is generated, by SettingsHelp. The figures in the rest are fixed text
// and must be edited by hand when the simulation's rules change.
std::string HelpFooter() {
  return "BUGTEST (also /bugtest, -bugtest) shows every bug sprite set in all 64 colours\n"
         "before the simulation starts.  Other arguments are ignored, and so is everything\n"
         "after --.\n"
         "\n"
         "Settings for --set, in the menu's units (lifespans as minimum and maximum):\n" +
         SettingsHelp() +
         "\n"
         "What the settings do:\n"
         "  min-herbivores P    while carnivores number fewer than P percent of the\n"
         "                      herbivores, one offspring in 20 is made a carnivore\n"
         "  min-carnivores P    while herbivores number fewer than P percent of the\n"
         "                      carnivores (so at most a fifth of them), one offspring in\n"
         "                      20 is made a herbivore: in most worlds this changes nothing\n"
         "  DIET-lifespan-min/max  once older than its diet's limit, a bug dies with a\n"
         "                      chance of 1 in 10 each tick; the limit is the maximum while\n"
         "                      the diet has few members and falls toward the minimum as\n"
         "                      they near 4000 (minutes of 1024 ticks)\n"
         "  DIET-incubation N   a female's egg is fertile, and she can mate, after about\n"
         "                      16 x N ticks, which cost her 16 x N energy\n"
         "Genes STR, CON, DEX, INT, SPD and VIS are 1..8 (2..5 in the first generation)\n"
         "and at most 30 together.  An offspring takes each gene from either parent; one\n"
         "gene in 10 then moves by -1, 0 or +1, and while the total is above 30 a gene\n"
         "drawn at random loses 1.  Its diet is its father's, or one time in 100 any diet,\n"
         "before the two minimum rules.\n";
}

// The program's command line as a CLI11 app whose options fill line.
void DefineOptions(CLI::App& app, CommandLine& line) {
  app.description("An artificial-life simulation of bugs in a generated world.");
  app.footer(HelpFooter());
  UseHelpLayout(app, "Usage: larvium [options] [BUGTEST]");
  // Without this CLI11 would reject arguments it does not know. With it they are collected for
  // app.remaining(), where ParseCommandLine picks them up.
  app.allow_extras();  // the program's own arguments, for its own rule
  for (const OptionEntry& entry : kOptions) {
    // The pointer is copied into the lambdas, while line is captured by reference: the handlers
    // run during parsing, after this function has returned.
    const Take take = entry.take;
    CLI::Option* option =
        entry.valueName == nullptr
            ? AddFlag(app, entry.name, entry.help, [take, &line] { return take("", line); })
            : AddValueOption(app, entry.name, entry.valueName, entry.help,
                             [take, &line](const std::string& value) { return take(value, line); });
    option->group(entry.group);
  }
}

}  // namespace

bool IsBugTestArgument(const std::string& arg) {
  std::string text;
  // std::toupper is defined only for unsigned char values and EOF, so a plain char that may be
  // negative is converted first.
  for (char c : arg) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Just one leading character goes: "/bugtest" matches, but "--bugtest" becomes "-BUGTEST" and
  // does not.
  if (!text.empty() && (text[0] == '-' || text[0] == '/' || text[0] == '\\')) text.erase(0, 1);
  return text == "BUGTEST";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CommandLine& line = result.line;
  CLI::App app;
  DefineOptions(app, line);
  result.error = ParseArguments(app, args);
  // The handlers may already have filled part of line by now, so a caller has to look at ok before
  // using it.
  if (!result.error.empty()) return result;

  line.programArgs = app.remaining();
  bool afterMark = false;
  for (const std::string& arg : line.programArgs) {
    if (arg == "--") afterMark = true;
    // Passes over the bare "--", which is too short, and whatever does not begin with two dashes,
    // such as BUGTEST or -x. These give no warning but stay in programArgs.
    if (arg.size() < 3 || arg.rfind("--", 0) != 0) continue;
    // The warning names the option without its value: "--foo=3" is reported as --foo.
    const std::string name = arg.substr(0, arg.find('='));
    // A real option after the mark gets its own wording, so the user learns that its position and
    // not its spelling made it ineffective. An unknown one is called unknown on either side of the
    // mark.
    line.warnings.push_back(afterMark && FindOption(name) ? "ignoring " + name + " after --"
                                                          : "ignoring unknown option " + name);
  }
  // The limits are optionals, so --ticks 0 counts as given. --help and --version are exempt and
  // need no limit beside --headless.
  if (line.headless && !line.ticks && !line.toTick && !line.help && !line.version) {
    result.error =
        "--headless needs --ticks N or --to-tick N (a headless run has no one to quit it)";
    return result;
  }
  result.ok = true;
  return result;
}

std::string VersionText() {
  return std::string(kBannerLine) + "\n";
}

std::string HelpText() {
  // The handlers need a CommandLine to refer to, but nothing is parsed here, so none of them runs
  // and it keeps its defaults.
  CommandLine unused;
  CLI::App app;
  DefineOptions(app, unused);
  return app.help();
}
