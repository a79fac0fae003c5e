// larvium-sweep: many headless larvium runs (seeds times settings) planned
// into a folder, run through GNU parallel or a Slurm job array, and gathered.
#include <iostream>

#include "verbs.h"

namespace {

struct Verb {
  const char* name;
  int (*run)(const Args&);
  std::string (*help)();
};

constexpr Verb kVerbs[] = {
    {"plan", PlanVerb, PlanHelp},
    {"run", RunVerb, RunHelp},
    {"slurm", SlurmVerb, SlurmHelp},
    {"gather", GatherVerb, GatherHelp},
};

std::string Usage() {
  std::string text =
      "usage: larvium-sweep VERB OUT [options]  (larvium-sweep VERB --help: one verb)\n"
      "Many headless larvium runs, one folder OUT for the whole sweep.\n";
  for (const Verb& verb : kVerbs) text += "\n" + verb.help();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Args args(argv + 1, argv + argc);
  if (args.empty()) {
    SweepError("a verb is needed: plan, run, slurm or gather (larvium-sweep --help lists them)");
    return 2;
  }
  std::string verb = args[0];
  args.erase(args.begin());
  if (verb == "--help" || verb == "help") {
    std::cout << Usage();
    return 0;
  }
  for (const Verb& v : kVerbs) {
    if (verb == v.name) return v.run(args);
  }
  SweepError("unknown verb '" + verb + "' (plan, run, slurm or gather; --help)");
  return 2;
}
