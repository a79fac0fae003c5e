// The save's block of Larvium's own: what it holds comes back as it was, a
// bug's hatching tick from its age, and a block that is not of the loaded
// state leaves every living bug a root.
#include "files/run_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/lineage.h"
#include "sim/world.h"
#include "support/own_world.h"

namespace {

class RunBlock : public ::testing::Test {
 protected:
  OwnWorld own;
  World& world = *own.store;
  void SetUp() override {
    ResetWorld(world);
    world.TickCount = 5000;
    world.Rng.counter = 0x1234567890ABCDEFull;
    // Slot 3: a root of the first generation (its age says nothing of when
    // it hatched).  Slot 7: hatched at 4000 and ticked in that tick; slot 9:
    // hatched at 4200 after its slot's turn.
    Live(3, 2000, {0, kNoParent, kNoParent, 0, 0});
    Live(7, 5000 - 4000 + 1, {41, 12, 30, 4000, 3});
    Live(9, 5000 - 4200, {42, 41, 12, 4200, 4});
    world.Lineage.nextId = 43;
    world.Lineage.ledger.birthsSinceLine[kHerbivore] = 6;
    world.Lineage.ledger.deathsSinceLine[kCarnivore] = 2;
  }
  void Live(int n, int32_t age, const LineageEntry& entry) {
    world.Bugs[n].hp = 3;
    world.Bugs[n].age = age;
    world.Lineage.bug[n] = entry;
  }
  void ExpectEntry(int n, const LineageEntry& want) {
    const LineageEntry& e = world.Lineage.bug[n];
    EXPECT_EQ(e.id, want.id) << n;
    EXPECT_EQ(e.mother, want.mother) << n;
    EXPECT_EQ(e.father, want.father) << n;
    EXPECT_EQ(e.origin, want.origin) << n;
    EXPECT_EQ(e.generation, want.generation) << n;
  }
};

TEST_F(RunBlock, HoldsTheGeneratorTheLineageAndTheCountsSinceTheLastLine) {
  std::vector<uint8_t> block(kRunBlockBytes);
  EncodeRunBlock(world, block.data());
  const auto before = std::make_unique<LineageTable>(world.Lineage);
  ResetLineage(world);
  LoadedRunBlock loaded;
  ASSERT_TRUE(DecodeRunBlock(world, block.data(), block.size(), &loaded));
  EXPECT_TRUE(loaded.hasGenerator);
  EXPECT_EQ(loaded.generator, 0x1234567890ABCDEFull);
  for (int n : {3, 7, 9}) ExpectEntry(n, before->bug[n]);
  EXPECT_EQ(world.Lineage.nextId, 43u);
  EXPECT_EQ(world.Lineage.ledger.birthsSinceLine[kHerbivore], 6u);
  EXPECT_EQ(world.Lineage.ledger.deathsSinceLine[kCarnivore], 2u);
}

TEST_F(RunBlock, ABlockOfAnotherStateOrNoneLeavesTheLivingRoots) {
  std::vector<uint8_t> block(kRunBlockBytes);
  EncodeRunBlock(world, block.data());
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
    world.TickCount = c.tick;
    LoadedRunBlock loaded;
    EXPECT_FALSE(DecodeRunBlock(world, c.bytes.data(), c.bytes.size(), &loaded));
    EXPECT_FALSE(loaded.hasGenerator);
    // Numbered afresh in slot order, hatched now as far as anyone knows.
    ExpectEntry(3, {0, kNoParent, kNoParent, c.tick, 0});
    ExpectEntry(9, {2, kNoParent, kNoParent, c.tick, 0});
    EXPECT_EQ(world.Lineage.nextId, 3u);
  }
}

}  // namespace
