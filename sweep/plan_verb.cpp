// larvium-sweep plan OUT [--from FILE] --seeds LIST --ticks N
//                        [--set NAME=V1,V2,...|NAME=FIRST:LAST:STEP]...
//                        [--stats-every N] [--genes] [--lineage] [--gene-counts]
//                        [--tree] [--autosave MINUTES] [--larvium PATH]
// With --from, what the file asks is the plan and the command line's options
// change it (a --set replaces the file's values of that setting).
#include <cstdlib>
#include <iostream>

#include "plan.h"
#include "shell_quote.h"
#include "sweep_files.h"
#include "verb_line.h"
#include "verbs.h"

namespace {

// Gathers the options before anything is checked as a whole. Seeds stay as text because the plan
// file and --seeds both end up here, and PlanVerb parses whichever text is left.
struct PlanRequest {
  SweepPlan plan;
  std::string out, seeds, larvium;
  bool haveTicks = false;
  // Names whose values still come from the file. A name leaves this list at its first --set, which
  // is how a --set that replaces the file's values is told from one that adds to the command
  // line's own.
  std::vector<std::string> fromFile;  // the settings the --from file gave
};

// Takes what the plan file asks as the request's start.
std::string TakePlanFile(const std::string& path, PlanRequest& r) {
  std::string text, error;
  if (!ReadWholeFile(path, &text)) return "cannot read " + path;
  if (!ParsePlanRequest(text, &r.plan, &error)) return path + ": " + error;
  // The file's seeds become list text again, so 7, 8 and 9 give "7,8,9". A later --seeds simply
  // overwrites that text.
  r.seeds.clear();
  for (uint64_t s : r.plan.seeds) {
    if (!r.seeds.empty()) r.seeds.push_back(',');
    r.seeds.append(std::to_string(s));
  }
  // PlanVerb fills this list again from the text, so the file's numbers must not stay behind
  // beside those of --seeds.
  r.plan.seeds.clear();
  // Ticks of 0 count as not given, so the command line must then bring --ticks.
  r.haveTicks = r.plan.ticks > 0;
  for (const SweepSetting& s : r.plan.settings) r.fromFile.push_back(s.name);
  return {};
}

// The file first, wherever it stands among the options, so that they change
// what it asks.
std::string PlanFileFirst(const Args& args, PlanRequest& r) {
  // Walks the raw arguments before the real parse, because the parser's callbacks write into the
  // same request and would otherwise be overwritten by the file. Both spellings, "--from FILE" and
  // "--from=FILE", are recognised. A last "--from" without a value is passed over here and left to
  // the parser.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string path;
    if (args[i] == "--from" && i + 1 < args.size()) {
      path = args[i + 1];
    } else if (args[i].rfind("--from=", 0) == 0) {
      path = args[i].substr(7);
    } else if (args[i] == "--") {
      // After "--" words are no longer options, so a "--from" there names no plan file.
      break;
    } else {
      continue;
    }
    if (std::string error = TakePlanFile(path, r); !error.empty()) return error;
  }
  return {};
}

// As larvium takes them: whole minutes and at most three decimals.
std::string TakeMinutes(const std::string& text, double* minutes) {
  // The text is checked by hand before strtod sees it, since strtod would also take "1e3", "inf"
  // or a sign. "10" and "0.5" pass. ".5" fails for want of whole minutes, "5." for want of
  // decimals, "1.2345" for having four, and "1.2.3" for its second point.
  const size_t dot = text.find('.');
  const bool digits =
      !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
      text.find('.', dot == std::string::npos ? dot : dot + 1) == std::string::npos &&
      (dot == std::string::npos ||
       (dot > 0 && text.size() - dot - 1 >= 1 && text.size() - dot - 1 <= 3));
  *minutes = digits ? std::strtod(text.c_str(), nullptr) : 0;
  // Text of the right form can still be out of range: "0" and "0.000" are refused here, while
  // 1000000 itself is accepted.
  if (!digits || !(*minutes > 0) || *minutes > 1e6) {
    return "bad --autosave '" + text + "' (minutes above 0, such as 10 or 0.5)";
  }
  return {};
}

// "bad --ticks 'x' (a whole number from 1)" unless text is a count from 1.
std::string TakeCount(const std::string& name, const std::string& text, uint64_t* value) {
  if (!ParseCount(text, value) || *value == 0) {
    return "bad " + name + " '" + text + "' (a whole number from 1)";
  }
  return {};
}

// Shared by PlanHelp and PlanVerb, so the help text and the parser know the same options. The
// callbacks hold a reference to r, which must therefore outlive line. Each returns an empty string
// to accept its value, or the text of the error.
void DefinePlan(VerbLine& line, PlanRequest& r) {
  CLI::App& app = line.app();
  line.AddFolder(&r.out);
  AddValueOption(app, "--seeds", "LIST", "the seeds, such as 1-32 or 1,5,9-12 (needed)",
                 [&r](const std::string& v) {
                   r.seeds = v;
                   return std::string();
                 });
  AddValueOption(app, "--ticks", "N", "ticks of each run (needed)", [&r](const std::string& v) {
    r.haveTicks = true;
    return TakeCount("--ticks", v, &r.plan.ticks);
  });
  AddValueOption(app, "--from", "FILE",
                 "plan what a sweep.json (of an earlier sweep, or written by hand) asks; the "
                 "other options change it",
                 [](const std::string&) { return std::string(); });  // taken before the rest
  AddValueOption(app, "--set", "NAME=V1,V2,...",
                 "every listed value of a setting, or a range FIRST:LAST:STEP (repeatable: all "
                 "combinations)",
                 [&r](const std::string& v) {
                   SweepSetting setting;
                   std::string error;
                   // Parsing comes before the erasing below, so a bad --set leaves the file's
                   // values untouched.
                   if (!ParseSweepSetting(v, &setting, &error)) return error;
                   // Only the first --set of a name from the file drops the file's values. If the
                   // file lists 1,2 for a setting, a --set with 5 removes that entry and appends
                   // 5; a second --set of the same name no longer finds it in fromFile, so the
                   // entry with 5 stays.
                   if (std::erase(r.fromFile, setting.name) > 0) {
                     std::erase_if(r.plan.settings, [&setting](const SweepSetting& s) {
                       return s.name == setting.name;
                     });
                   }
                   r.plan.settings.push_back(setting);
                   return std::string();
                 });
  AddValueOption(
      app, "--stats-every", "N", "each run's stats.csv has a line every N ticks",
      [&r](const std::string& v) { return TakeCount("--stats-every", v, &r.plan.statsEvery); });
  AddFlag(app, "--genes", "each run also writes genes.csv", [&r] {
    r.plan.genes = true;
    return std::string();
  });
  AddFlag(app, "--lineage", "each run also writes lineage.csv (every bug's life)", [&r] {
    r.plan.lineage = true;
    return std::string();
  });
  AddFlag(app, "--gene-counts", "each run also writes gene-counts.csv", [&r] {
    r.plan.geneCounts = true;
    return std::string();
  });
  AddFlag(app, "--tree", "each run also writes tree.nwk (the living bugs' genealogy)", [&r] {
    r.plan.tree = true;
    return std::string();
  });
  AddValueOption(app, "--autosave", "MINUTES",
                 "each run saves its world so often and, run again, goes on from that save",
                 [&r](const std::string& v) { return TakeMinutes(v, &r.plan.autosaveMinutes); });
  AddValueOption(app, "--larvium", "PATH",
                 "the program each run starts (default: beside this one, else on PATH)",
                 [&r](const std::string& v) {
                   r.larvium = v;
                   return std::string();
                 });
}

const VerbText kPlanText = {
    "plan", "usage: larvium-sweep plan OUT --seeds LIST --ticks N [options]",
    "Plans one headless larvium run for each seed and combination of settings, each in\n"
    "a folder of its own under OUT/runs."};

}  // namespace

// The request is a throwaway: the callbacks need something to refer to, but no arguments are
// parsed.
std::string PlanHelp() {
  PlanRequest r;
  VerbLine line(kPlanText);
  DefinePlan(line, r);
  return line.Help();
}

// Returns 2 when the request is refused, 1 when a folder or file cannot be written and 0 when the
// plan is in place. The checks come before the first MakeFolders, so a refused request leaves no
// new run folders behind.
int PlanVerb(const Args& args) {
  PlanRequest r;
  if (std::string error = PlanFileFirst(args, r); !error.empty()) {
    SweepError(error);
    return 2;
  }
  VerbLine line(kPlanText);
  DefinePlan(line, r);
  // A code of 0 or more ends the command here; a negative one means that r is filled and planning
  // goes on.
  if (const int code = line.Parse(args); code >= 0) return code;
  SweepPlan& plan = r.plan;
  const std::string &out = r.out, &seeds = r.seeds, &larvium = r.larvium;
  const bool haveTicks = r.haveTicks;
  std::string error;
  if (out.empty() || seeds.empty() || !haveTicks) {
    SweepError("plan needs OUT, --seeds LIST and --ticks N");
    return 2;
  }
  // The order matters: ExpandRuns builds the runs from the seeds that ParseSeedList has just
  // stored.
  if (!ParseSeedList(seeds, &plan.seeds, &error) || !ExpandRuns(plan, &error)) {
    SweepError(error);
    return 2;
  }
  // Both paths are made absolute because the jobs may start in another current folder than this
  // one.
  plan.out = AbsolutePath(out);
  plan.larvium = larvium.empty() ? LocateLarvium() : AbsolutePath(larvium);
  if (plan.larvium.empty()) {
    SweepError("cannot find the larvium program beside larvium-sweep or on PATH (use --larvium)");
    return 2;
  }
  // jobs.txt has one line for each run, so a line break in either path would split a command and
  // shift the number of every run after it.
  if (!FitsOnOneLine(plan.out) || !FitsOnOneLine(plan.larvium)) {
    SweepError("a folder or program path with a line break or control character cannot be used");
    return 2;
  }
  std::string text = PlanJson(plan);
  std::string existing;
  // Planning the same thing again is allowed and writes the same text once more. Any difference,
  // such as other ticks, is refused, so that results of two plans never share run folders.
  if (ReadWholeFile(plan.out + "/sweep.json", &existing)) {
    if (existing != text) {
      SweepError(plan.out + " already holds another plan (plan into a new folder)");
      return 2;
    }
  }
  if (!MakeFolders(plan.out + "/runs", &error)) {
    SweepError(error);
    return 1;
  }
  for (const SweepRun& run : plan.runs) {
    if (!MakeFolders(RunFolder(plan, run), &error)) {
      SweepError(error);
      return 1;
    }
  }
  // jobs.txt first: a plan whose sweep.json exists is complete.
  if (!WriteOutputFile(plan.out + "/jobs.txt", JobsText(plan), &error) ||
      !WriteOutputFile(plan.out + "/sweep.json", text, &error)) {
    SweepError(error);
    return 1;
  }
  // Every combination has every seed, so the division is exact: 12 runs with 4 seeds are 3
  // combinations.
  std::cout << "planned " << plan.runs.size() << " runs (" << plan.runs.size() / plan.seeds.size()
            << " combinations x " << plan.seeds.size() << " seeds) in " << plan.out << "\n";
  return 0;
}
