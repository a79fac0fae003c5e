// What loading a saved simulation repairs, as the tables of the layout give
// it: first the fields that older versions' files lack or hold differently;
// then every value that indexes memory or drives a loop, brought into the
// range the program itself keeps it in, so that no file can take the
// simulation outside its tables.
#include <string>

#include "files/saved_simulation.h"
#include "files/saved_simulation_layout.h"

namespace {

// The report line of each kind of damage, by RepairLine.
constexpr const char* kDamage[kRepairLines] = {
    nullptr,
    "view values out of range",
    "counts (population, history samples) out of range",
    "parameters out of range",
    "bug numbers (targets, chain links) out of range",
    "headings, vision genes or actions out of range",
    "positions, hit points, energies or ages of live bugs out of range",
};

}  // namespace

void RepairLoadedSimulation(const uint8_t state[kSavedStateBytes], LoadReport* report) {
  RepairContext context;
  context.version = SavedSim.SavedVersion;
  context.block = state;
  RepairFields(SavedStateFields(), Sim, context);
  // The configuration is repaired by now: the live bugs' bounds may read it.
  for (int n = 0; n < kBugSlots; ++n) {
    context.bug = n;
    context.live = n != 0 && Sim.Bugs[n].hp != 0;
    RepairFields(SavedBugFields(), Sim.Bugs[n], context);
    RepairFields(SavedBugExtFields(), Sim.BugExt[n], context);
  }
  for (int line = 1; line < kRepairLines; ++line) {
    if (context.changed[line] == 0) continue;
    report->lines.push_back("Saved simulation repaired: " + std::to_string(context.changed[line]) +
                            " " + kDamage[line] + ".");
  }
}
