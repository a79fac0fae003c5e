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
#include "verbs.h"

namespace {

bool PlanFromFile(const std::string& path, SweepPlan* plan, std::string* seeds, bool* haveTicks,
                  std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    *error = "cannot read " + path;
    return false;
  }
  if (!ParsePlanRequest(text, plan, error)) {
    *error = path + ": " + *error;
    return false;
  }
  for (uint64_t s : plan->seeds) {
    if (!seeds->empty()) seeds->push_back(',');
    seeds->append(std::to_string(s));
  }
  *haveTicks = plan->ticks > 0;
  return true;
}

}  // namespace

int PlanVerb(const Args& args) {
  SweepPlan plan;
  std::string out, seeds, larvium, error;
  bool haveTicks = false;
  // The file first, whatever its place among the options, so that they
  // change what it asks.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--from") continue;
    if (!PlanFromFile(args[i + 1], &plan, &seeds, &haveTicks, &error)) {
      SweepError(error);
      return 2;
    }
  }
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
      std::erase_if(plan.settings,
                    [&setting](const SweepSetting& s) { return s.name == setting.name; });
      plan.settings.push_back(setting);
    } else if (a == "--stats-every" && hasValue) {
      if (!ParseCount(args[++i], &plan.statsEvery) || plan.statsEvery == 0) {
        SweepError("bad --stats-every '" + args[i] + "' (a whole number from 1)");
        return 2;
      }
    } else if (a == "--genes") {
      plan.genes = true;
    } else if (a == "--lineage") {
      plan.lineage = true;
    } else if (a == "--gene-counts") {
      plan.geneCounts = true;
    } else if (a == "--tree") {
      plan.tree = true;
    } else if (a == "--from" && hasValue) {
      ++i;  // read above
    } else if (a == "--autosave" && hasValue) {
      char* end = nullptr;
      const std::string& v = args[++i];
      plan.autosaveMinutes = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(plan.autosaveMinutes > 0) || plan.autosaveMinutes > 1e6) {
        SweepError("bad --autosave '" + v + "' (minutes above 0, such as 10 or 0.5)");
        return 2;
      }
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
  if (!WriteFileAtomically(plan.out + "/jobs.txt", JobsText(plan), &error) ||
      !WriteFileAtomically(plan.out + "/sweep.json", text, &error)) {
    SweepError(error);
    return 1;
  }
  std::cout << "planned " << plan.runs.size() << " runs (" << plan.runs.size() / plan.seeds.size()
            << " combinations x " << plan.seeds.size() << " seeds) in " << plan.out << "\n";
  return 0;
}
