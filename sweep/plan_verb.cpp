// larvium-sweep plan OUT --seeds LIST --ticks N [--set NAME=V1,V2,...]...
//                        [--stats-every N] [--genes] [--larvium PATH]
#include <iostream>

#include "plan.h"
#include "shell_quote.h"
#include "sweep_files.h"
#include "verb_line.h"
#include "verbs.h"

namespace {

struct PlanRequest {
  SweepPlan plan;
  std::string out, seeds, larvium;
  bool haveTicks = false;
};

// "bad --ticks 'x' (a whole number from 1)" unless text is a count from 1.
std::string TakeCount(const std::string& name, const std::string& text, uint64_t* value) {
  if (!ParseCount(text, value) || *value == 0) {
    return "bad " + name + " '" + text + "' (a whole number from 1)";
  }
  return {};
}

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
  AddValueOption(app, "--set", "NAME=V1,V2,...",
                 "every listed value of a setting (repeatable: all combinations)",
                 [&r](const std::string& v) {
                   SweepSetting setting;
                   std::string error;
                   if (!ParseSweepSetting(v, &setting, &error)) return error;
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

std::string PlanHelp() {
  PlanRequest r;
  VerbLine line(kPlanText);
  DefinePlan(line, r);
  return line.Help();
}

int PlanVerb(const Args& args) {
  PlanRequest r;
  VerbLine line(kPlanText);
  DefinePlan(line, r);
  if (const int code = line.Parse(args); code >= 0) return code;
  SweepPlan& plan = r.plan;
  const std::string &out = r.out, &seeds = r.seeds, &larvium = r.larvium;
  const bool haveTicks = r.haveTicks;
  std::string error;
  if (out.empty() || seeds.empty() || !haveTicks) {
    SweepError("plan needs OUT, --seeds LIST and --ticks N");
    return 2;
  }
  if (!ParseSeedList(seeds, &plan.seeds, &error) || !ExpandRuns(plan, &error)) {
    SweepError(error);
    return 2;
  }
  plan.out = AbsolutePath(out);
  plan.larvium = larvium.empty() ? LocateLarvium() : AbsolutePath(larvium);
  if (plan.larvium.empty()) {
    SweepError("cannot find the larvium program beside larvium-sweep or on PATH (use --larvium)");
    return 2;
  }
  if (!FitsOnOneLine(plan.out) || !FitsOnOneLine(plan.larvium)) {
    SweepError("a folder or program path with a line break or control character cannot be used");
    return 2;
  }
  std::string text = PlanJson(plan);
  std::string existing;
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
  std::cout << "planned " << plan.runs.size() << " runs (" << plan.runs.size() / plan.seeds.size()
            << " combinations x " << plan.seeds.size() << " seeds) in " << plan.out << "\n";
  return 0;
}
