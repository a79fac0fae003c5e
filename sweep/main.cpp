// larvium-sweep: many headless larvium runs (seeds times settings) planned
// into a folder, run through GNU parallel or a Slurm job array, and gathered.
#include <iostream>

#include "verbs.h"

namespace {

constexpr const char* kUsage =
    "usage: larvium-sweep plan OUT --seeds LIST --ticks N [--set NAME=V1,V2,...]...\n"
    "                          [--stats-every N] [--genes] [--larvium PATH]\n"
    "       larvium-sweep run OUT [--jobs N] [--sshloginfile FILE]\n"
    "       larvium-sweep slurm OUT [--partition P] [--time T] [--jobs M] [--submit]\n"
    "       larvium-sweep gather OUT\n"
    "LIST: seeds such as 1-32 or 1,5,9-12.  NAME: min-herbivores, min-carnivores,\n"
    "DIET-lifespan-min, DIET-lifespan-max, DIET-incubation (DIET herb, carn, omni, abno).\n";

}  // namespace

int main(int argc, char** argv) {
  Args args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::string verb = args[0];
  args.erase(args.begin());
  if (verb == "--help" || verb == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (verb == "plan") return PlanVerb(args);
  if (verb == "run") return RunVerb(args);
  if (verb == "slurm") return SlurmVerb(args);
  if (verb == "gather") return GatherVerb(args);
  SweepError("unknown verb '" + verb + "' (plan, run, slurm or gather; --help)");
  return 2;
}
