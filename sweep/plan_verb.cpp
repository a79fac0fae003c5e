// larvium-sweep plan OUT --seeds LIST --ticks N [--set NAME=V1,V2,...]...
//                        [--stats-every N] [--genes] [--larvium PATH]
#include <iostream>

#include "plan.h"
#include "shell_quote.h"
#include "sweep_files.h"
#include "verbs.h"

int PlanVerb(const Args& args) {
  SweepPlan plan;
  std::string out, seeds, larvium, error;
  bool haveTicks = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--seeds" && hasValue) {
      seeds = args[++i];
    } else if (a == "--ticks" && hasValue) {
      if (!ParseCount(args[++i], &plan.ticks) || plan.ticks == 0) {
        SweepError("bad --ticks '" + args[i] + "' (a whole number from 1)");
        return 2;
      }
      haveTicks = true;
    } else if (a == "--set" && hasValue) {
      SweepSetting setting;
      if (!ParseSweepSetting(args[++i], &setting, &error)) {
        SweepError(error);
        return 2;
      }
      plan.settings.push_back(setting);
    } else if (a == "--stats-every" && hasValue) {
      if (!ParseCount(args[++i], &plan.statsEvery) || plan.statsEvery == 0) {
        SweepError("bad --stats-every '" + args[i] + "' (a whole number from 1)");
        return 2;
      }
    } else if (a == "--genes") {
      plan.genes = true;
    } else if (a == "--larvium" && hasValue) {
      larvium = args[++i];
    } else if (a.rfind("--", 0) == 0 || !out.empty()) {
      SweepError("plan: unknown or incomplete argument '" + a + "'");
      return 2;
    } else {
      out = a;
    }
  }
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
