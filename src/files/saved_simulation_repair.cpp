// What loading a saved simulation repairs, as the tables of the layout give
// it: first the fields that older versions' files lack or hold differently;
// then every value that indexes memory or drives a loop, brought into the
// range the program itself keeps it in, so that no file can take the
// simulation outside its tables.
#include <memory>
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

void RepairStateBlock(SavedSubject& subject, RepairContext& context) {
  RepairFields(SavedStateFields(), subject, context);
}

// Every slot's record, free ones and the inspector's copy included.
void RepairBugTable(SavedSubject& subject, RepairContext& context) {
  RepairRecords(SavedBugFields(), subject.world.Bugs, kBugSlots, context);
}

void RepairBugExtTable(SavedSubject& subject, RepairContext& context) {
  RepairRecords(SavedBugExtFields(), subject.world.BugExt, kBugSlots, context);
}

// The lineage is read against the bug table and the tick count as repaired;
// a file without the block, or with one of another state, roots the living.
void LoadRunBlock(SavedSubject& subject, RepairContext& context) {
  DecodeRunBlock(subject.world, context.found > 0 ? context.block : nullptr, context.found,
                 &SavedSim.run);
}

void RepairLoadedSimulation(SavedSubject& subject, const SavedImages& images, LoadReport* report) {
  // Which slots hold a live bug is read once, before any repair: no repair
  // makes a live bug's hit points 0 or gives a free slot any.
  auto live = std::make_unique<bool[]>(kBugSlots);
  for (int n = 1; n < kBugSlots; ++n) live[n] = subject.world.Bugs[n].hp != 0;
  RepairContext context;
  context.world = &subject.world;
  context.version = SavedSim.SavedVersion;
  context.live = live.get();
  const std::span<const SavedBlock> blocks = SavedBlocks();
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (blocks[k].repair == nullptr) continue;
    context.block = images.Block(k);
    context.found = images.found[k];
    blocks[k].repair(subject, context);
  }
  for (int line = 1; line < kRepairLines; ++line) {
    if (context.changed[line] == 0) continue;
    report->lines.push_back("Saved simulation repaired: " + std::to_string(context.changed[line]) +
                            " " + kDamage[line] + ".");
  }
}
