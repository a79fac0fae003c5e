// Shared set-up of the simulation tests: a flat land world with no bugs, a
// way to place a bug with chosen genes, and helpers to pick seeds whose next
// draws are known and to check which draws an operation made.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "shell_view.h"
#include "sim/sandbox.h"
#include "sim/simulation.h"
#include "support/own_world.h"

struct BugSpec {
  int str = 4, con = 4, dex = 4, intel = 4, spd = 4, vis = 4;
  int male = 0;
  int diet = kHerbivore;
  int hunger = 0, maturation = 0;  // genes 0..15
  int x = 64 * 128 + 64, y = 64 * 128 + 64;
  int energy = 5000;
  int age = 0;
  int action = kResting;
  int heading = 0;
  int target = 0;
  int eggs = 0;
  int hp = -1;  // -1: MaxHp
};

// Writes the bug into slot n and links it into its cell's chain.
inline void PlaceBug(World& world, int n, const BugSpec& s) {
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  e.genes = static_cast<uint16_t>((s.str - 1) | (s.con - 1) << 3 | (s.dex - 1) << 6 |
                                  (s.intel - 1) << 9 | (s.spd - 1) << 12 | s.male << 15);
  e.visGene = static_cast<uint16_t>(s.vis - 1);
  e.traits = static_cast<uint16_t>(s.diet << 6 | s.hunger << 8 | s.maturation << 12);
  e.action = static_cast<uint8_t>(s.action);
  e.target = static_cast<int16_t>(s.target);
  e.eggs = static_cast<uint8_t>(s.eggs);
  b.x = static_cast<uint16_t>(s.x);
  b.y = static_cast<uint16_t>(s.y);
  b.energy = static_cast<int16_t>(s.energy);
  b.age = s.age;
  b.heading = static_cast<uint8_t>(s.heading);
  b.hp = static_cast<uint8_t>(s.hp < 0 ? MaxHp(world, n) : s.hp);
  ChainInsert(world, n);
}

// Seeds the generator with the first seed whose next draws make pred true,
// so a test can force the outcome of the draws it is about.
template <class Pred>
uint64_t SeedWhere(World& world, Pred pred) {
  for (uint64_t seed = 1; seed < 2000000; ++seed) {
    SeedRandomWith(world.Rng, seed);
    if (pred()) {
      SeedRandomWith(world.Rng, seed);
      return seed;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

inline bool SameRandomState(const RandomState& a, const RandomState& b) {
  return a.counter == b.counter;
}

// Records the generator before an operation; Expect replays the given draw
// bounds from there and checks that the operation made exactly those draws.
struct DrawLog {
  explicit DrawLog(World& of) : world(of), before(of.Rng) {}
  World& world;
  RandomState before;
  std::vector<int> Replay(std::initializer_list<int> bounds) {
    const RandomState after = world.Rng;
    world.Rng = before;
    std::vector<int> values;
    for (int b : bounds) values.push_back(RandomInt(world, b));
    const bool same = SameRandomState(world.Rng, after);
    world.Rng = after;
    EXPECT_TRUE(same) << "the operation made other draws than expected";
    return values;
  }
};

// Counts the calls through the display seam.
struct SeamCounts {
  int drawViewport = 0, serviceUserInterface = 0, showPartial = 0, showFull = 0;
  int repaint = 0, drawLiveMap = 0, drawWatchGraph = 0, drawStatisticsPanel = 0;
  std::vector<std::pair<int, int>> repainted;
};
inline SeamCounts gSeam;

inline void InstallCountingSeam() {
  gSeam = SeamCounts{};
  Display.drawViewport = [] { ++gSeam.drawViewport; };
  Display.serviceUserInterface = [] { ++gSeam.serviceUserInterface; };
  Display.showInspector = [](bool full) { ++(full ? gSeam.showFull : gSeam.showPartial); };
  Display.repaintLiveMapCell = [](int cx, int cy) {
    ++gSeam.repaint;
    gSeam.repainted.emplace_back(cx, cy);
  };
  Display.drawLiveMap = [] { ++gSeam.drawLiveMap; };
  Display.drawWatchGraph = [] { ++gSeam.drawWatchGraph; };
  Display.drawStatisticsPanel = [] { ++gSeam.drawStatisticsPanel; };
}

class SimTest : public ::testing::Test {
 protected:
  // A sandbox world, and the view in Shell with nothing tracked and the views
  // not drawn.
  void SetUp() override {
    InstallPlatform(&platform_);
    ResetShellState();
    ResetSimDisplay();
    InstallShellView();
    Shell.GraphicsOn = false;
    BuildSandboxWorld(world, [](int, int) { return 1; });
    SeedRandomWith(world.Rng, 1);
  }
  void TearDown() override { ResetSimDisplay(); }

  void SetLevel(int cx, int cy, int level) {
    uint8_t& alt = world.AltMap[CellIndexOf(cx, cy)];
    alt = static_cast<uint8_t>((alt & 0x0F) | level << 4);
  }

  HeadlessPlatform platform_;
  OwnWorld own_;
  World& world = *own_.store;
};

// A hash of what a tick changes, the clock aside: the grids, both tables, the
// bug tick count, the lifespans and both histories.
inline uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

inline uint64_t WorldHash(World& world) {
  uint64_t h = 0xCBF29CE484222325ull;
  h = Fnv(h, world.AltMap, kCellCount);
  h = Fnv(h, world.FoodMap, kCellCount);
  h = Fnv(h, world.BugMap, kCellCount);
  h = Fnv(h, world.Bugs, sizeof(BugRec) * kBugSlots);
  h = Fnv(h, world.BugExt, sizeof(BugExtRec) * kBugSlots);
  h = Fnv(h, &world.BugTickCount, sizeof world.BugTickCount);
  h = Fnv(h, world.Census.LifespanLimit, sizeof world.Census.LifespanLimit);
  h = Fnv(h, world.Census.PopHistoryLog, sizeof world.Census.PopHistoryLog);
  h = Fnv(h, world.Census.PopHistoryLinear, sizeof world.Census.PopHistoryLinear);
  return h;
}
