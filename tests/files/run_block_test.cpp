// The save's block of Larvium's own: what it holds comes back as it was, a
// bug's hatching tick from its age, and a block that is not of the loaded
// state leaves every living bug a root.
#include "files/run_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "program/random.h"
#include "program/shell_state.h"
#include "sim/lineage.h"
#include "sim/world.h"

namespace {

class RunBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimState();
    Shell.TickCount = 5000;
    Rng.counter = 0x1234567890ABCDEFull;
    // Slot 3: a root of the first generation (its age says nothing of when
    // it hatched).  Slot 7: hatched at 4000 and ticked in that tick; slot 9:
    // hatched at 4200 after its slot's turn.
    Live(3, 2000, {0, kNoParent, kNoParent, 0, 0});
    Live(7, 5000 - 4000 + 1, {41, 12, 30, 4000, 3});
    Live(9, 5000 - 4200, {42, 41, 12, 4200, 4});
    Lineage.nextId = 43;
    Lineage.ledger.birthsSinceLine[kHerbivore] = 6;
    Lineage.ledger.deathsSinceLine[kCarnivore] = 2;
  }
  static void Live(int n, int32_t age, const LineageEntry& entry) {
    Sim.Bugs[n].hp = 3;
    Sim.Bugs[n].age = age;
    Lineage.bug[n] = entry;
  }
  static void ExpectEntry(int n, const LineageEntry& want) {
    const LineageEntry& e = Lineage.bug[n];
    EXPECT_EQ(e.id, want.id) << n;
    EXPECT_EQ(e.mother, want.mother) << n;
    EXPECT_EQ(e.father, want.father) << n;
    EXPECT_EQ(e.origin, want.origin) << n;
    EXPECT_EQ(e.generation, want.generation) << n;
  }
};

TEST_F(RunBlock, HoldsTheGeneratorTheLineageAndTheCountsSinceTheLastLine) {
  std::vector<uint8_t> block(kRunBlockBytes);
  EncodeRunBlock(block.data());
  const LineageTable before = Lineage;
  ResetLineage();
  LoadedRunBlock loaded;
  ASSERT_TRUE(DecodeRunBlock(block.data(), block.size(), &loaded));
  EXPECT_TRUE(loaded.hasGenerator);
  EXPECT_EQ(loaded.generator, 0x1234567890ABCDEFull);
  for (int n : {3, 7, 9}) ExpectEntry(n, before.bug[n]);
  EXPECT_EQ(Lineage.nextId, 43u);
  EXPECT_EQ(Lineage.ledger.birthsSinceLine[kHerbivore], 6u);
  EXPECT_EQ(Lineage.ledger.deathsSinceLine[kCarnivore], 2u);
}

TEST_F(RunBlock, ABlockOfAnotherStateOrNoneLeavesTheLivingRoots) {
  std::vector<uint8_t> block(kRunBlockBytes);
  EncodeRunBlock(block.data());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t tick;
  } cases[] = {
      {"another tick", block, 5001},
      {"no block", {}, 5000},
      {"a short block", std::vector<uint8_t>(block.begin(), block.begin() + 40), 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell.TickCount = c.tick;
    LoadedRunBlock loaded;
    EXPECT_FALSE(DecodeRunBlock(c.bytes.data(), c.bytes.size(), &loaded));
    EXPECT_FALSE(loaded.hasGenerator);
    // Numbered afresh in slot order, hatched now as far as anyone knows.
    ExpectEntry(3, {0, kNoParent, kNoParent, c.tick, 0});
    ExpectEntry(9, {2, kNoParent, kNoParent, c.tick, 0});
    EXPECT_EQ(Lineage.nextId, 3u);
  }
}

}  // namespace
