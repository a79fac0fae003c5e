// Map generation: the flood, the terrain levels, the prompt and a whole new
// world, on the headless backend.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "worldgen/candidate.h"
#include "worldgen_fixture.h"

namespace {

// A candidate with `count` cells at each listed height and every other cell at
// `rest`.
std::unique_ptr<CandidateHeights> Heights(std::initializer_list<std::pair<int, int>> counts,
                                          int rest) {
  // The index i runs on through all the groups, so cells are filled in index order: the first
  // listed height takes the lowest cells and the rest height ends the map.
  // StoresLevelsEmptyChainsAndFullFood relies on this when it looks at cells 0 and 3000. The
  // counts must not add up to more than kCellCount, as the inner loop has no bound of its own.
  auto heights = std::make_unique<CandidateHeights>();
  int i = 0;
  for (const auto& [height, count] : counts)
    for (int k = 0; k < count; ++k) heights->h[i++] = static_cast<uint8_t>(height);
  while (i < kCellCount) heights->h[i++] = static_cast<uint8_t>(rest);
  return heights;
}

using WorldFlood = WorldGenTest;

// The share at a level counts every cell at or below it, rounded to a whole percent with halves
// going to the even number. In the first row level 2 holds 1800 cells (4 %), level 3 makes 4050 (9
// %) and level 4 makes 4950 (11 %), the first to reach the target of 10. A map is offered only if
// its share reaches the target without passing 20 %.
TEST_F(WorldFlood, StopsAtTheFirstLevelReachingTheTarget) {
  // 450 cells are 1 % of the world.
  const struct {
    const char* what;
    std::initializer_list<std::pair<int, int>> counts;
    int rest, target, seaLevel, percent;
    bool offered;
  } cases[] = {
      {"first level reaching 10 %", {{2, 1800}, {3, 2250}, {4, 900}}, 200, 10, 4, 11, true},
      {"4.5 % rounds to 4, so the flood goes on", {{2, 2025}, {3, 225}}, 200, 5, 3, 5, true},
      {"5.5 % rounds to 6", {{2, 2475}}, 200, 6, 2, 6, true},
      {"one step past 20 %", {{2, 2250}, {3, 11250}}, 200, 15, 3, 30, false},
      {"exactly 20 % is offered", {{2, 9000}}, 200, 15, 2, 20, true},
      {"never enough below 194", {{2, 450}, {194, 9000}}, 250, 5, 193, 1, false},
      {"level 193 is the last tested", {{2, 450}, {193, 1800}}, 250, 5, 193, 5, true},
      {"zero corners and height 1 are water", {{0, 4}, {1, 2246}}, 100, 5, 2, 5, true},
  };
  for (const auto& c : cases) {
    auto heights = Heights(c.counts, c.rest);
    // Restores the land colours in entries 1 to 255, so that water painted by an earlier row, up
    // to entry 193, cannot be mistaken for this row's.
    SetLandRamp();
    const FloodResult flood = FloodCandidate(world, *heights, c.target);
    EXPECT_EQ(flood.seaLevel, c.seaLevel) << c.what;
    EXPECT_EQ(world.SeaLevel, c.seaLevel) << c.what;
    EXPECT_EQ(flood.waterPercent, c.percent) << c.what;
    EXPECT_EQ(WaterShareAcceptable(flood, c.target), c.offered) << c.what;
    // The water colour covers entries 1..SeaLevel and no more.
    const auto& pal = Gfx.WorkingPalette;
    for (int e = 1; e <= c.seaLevel; ++e) {
      ASSERT_EQ(pal[3 * e], 0);
      ASSERT_EQ(pal[3 * e + 1], 0);
      ASSERT_EQ(pal[3 * e + 2], 32) << c.what << " entry " << e;
    }
    // Blue alone tells land from water here. The ramp's blue climbs from 20 at entry 128 to 35 at
    // entry 255 and so passes 32 on the way; a new row with a sea level near 230 could fail for
    // that reason alone.
    EXPECT_NE(pal[3 * (c.seaLevel + 1) + 2], 32) << c.what;
  }
}

TEST_F(WorldFlood, LandRampRunsFromDarkToLightBrown) {
  Gfx.WorkingPalette[0] = 9;
  SetLandRamp();
  const auto& pal = Gfx.WorkingPalette;
  EXPECT_EQ(pal[0], 9) << "entry 0 keeps its colour";
  // Each row is an entry with its red, green and blue. All three rise by 30 over the 254 steps
  // from entry 1 to 255. Entry 9 is 8 steps up, 0.94 of a unit, and must round to 1 where
  // truncation would give 0.
  const int expected[][4] = {{1, 25, 15, 5}, {128, 40, 30, 20}, {255, 55, 45, 35}, {9, 26, 16, 6}};
  for (const auto& e : expected) {
    EXPECT_EQ(pal[3 * e[0]], e[1]) << e[0];
    EXPECT_EQ(pal[3 * e[0] + 1], e[2]) << e[0];
    EXPECT_EQ(pal[3 * e[0] + 2], e[3]) << e[0];
  }
  EXPECT_EQ(0, std::memcmp(platform.colourRegisters, pal.data(), kPaletteBytes)) << "uploaded";
}

// Records, at every frame the flood asks to be shown, how high the water
// stands in the colour registers.
class FloodWatcher : public HeadlessPlatform {
 public:
  void PresentNow() override {
    HeadlessPlatform::PresentNow();
    // Entry 1 is taken as water unchecked, so 1 also means that no flood is visible. The loop
    // looks one entry ahead, and its limit of 255 keeps the last byte read at 767.
    int level = 1;
    while (level < 255 && colourRegisters[3 * (level + 1)] == 0 &&
           colourRegisters[3 * (level + 1) + 1] == 0 &&
           colourRegisters[3 * (level + 1) + 2] == 32) {
      ++level;
    }
    levels.push_back(level);
  }
  std::vector<int> levels;
};

TEST_F(WorldFlood, EveryLevelOfTheFloodIsPresentedAsItRises) {
  FloodWatcher watcher;
  // Installed before the ramp is set, so that both the ramp and the flood reach the registers that
  // PresentNow reads.
  InstallPlatform(&watcher);
  // 2 % of the world a level from height 2 on: 10 % is reached at level 6.
  auto heights = Heights({{2, 900}, {3, 900}, {4, 900}, {5, 900}, {6, 900}}, 200);
  SetLandRamp();
  const FloodResult flood = FloodCandidate(world, *heights, 10);
  ASSERT_EQ(flood.seaLevel, 6);
  // The shares run 2, 4, 6, 8 and 10 %, one frame for each level, including the one that stops the
  // flood.
  EXPECT_EQ(watcher.levels, (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(watcher.framesPresented, 5);
  InstallPlatform(&platform);
}

// At or below the sea the level is 0. Above it, the level is 1 plus (h - seaLevel) * 14 / (255 -
// seaLevel), rounded half to even. For 230 over 227 that is 3 * 14 / 28 = 1.5, which rounds to 2
// and gives level 3.
TEST(TerrainLevels, SpreadHeightsAboveTheSeaOverFifteenLevels) {
  const struct {
    int h, seaLevel, level;
  } cases[] = {
      {0, 2, 0},     {2, 2, 0},     {3, 2, 1},      {255, 2, 15},
      {193, 193, 0}, {194, 193, 1}, {255, 193, 15}, {228, 227, 1},  // 0.5 rounds to 0
      {229, 227, 2}, {230, 227, 3},                                 // 1.5 rounds to 2
      {241, 227, 8},                                                // 7.0
  };
  for (const auto& c : cases)
    EXPECT_EQ(TerrainLevelOf(c.h, c.seaLevel), c.level) << c.h << " over " << c.seaLevel;
}

TEST_F(WorldFlood, StoresLevelsEmptyChainsAndFullFood) {
  auto heights = Heights({{2, 3000}, {255, 3000}}, 120);
  std::memset(world.AltMap, 0x0F, kCellCount);  // stale chain heads
  std::memset(world.BugMap, 0xAB, kCellCount);
  StoreCandidateWorld(world, *heights, 2);
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      const int i = CellIndexOf(x, y);
      // The level sits in the upper four bits. Equality with level * 16 also proves that the stale
      // lower four bits were cleared.
      ASSERT_EQ(world.AltMap[i], TerrainLevelOf(heights->h[i], 2) * 16);
      ASSERT_EQ(world.BugMap[i], 0);
      ASSERT_EQ(world.FoodMap[i], FoodCapacity(world, x, y));
    }
  }
  EXPECT_EQ(world.FoodMap[0], 0) << "water";
  EXPECT_EQ(world.FoodMap[3000], 31) << "level 15";
}

using WorldPrompt = WorldGenTest;

TEST_F(WorldPrompt, AcceptsYAndEnterOnly) {
  const struct {
    std::vector<int> keys;
    bool kept;
  } cases[] = {
      {{'y'}, true},  {{'Y'}, true},      {{kKeyEnter}, true}, {{'N'}, false},
      {{'n'}, false}, {{kKeyEsc}, false}, {{' '}, false},      {{0, kScanF1}, false},
  };
  for (const auto& c : cases) {
    for (int k : c.keys) platform.PushKey(k);
    // The extra y would also turn a refusal into a yes if the prompt read past the first key.
    platform.PushKey('y');  // typed ahead: drained with the answer
    EXPECT_EQ(AskKeepCandidate(), c.kept) << c.keys[0];
    EXPECT_EQ(platform.KeysWaiting(), 0u) << "keyboard drained";
  }
}

TEST_F(WorldPrompt, QuitRequestEndsTheProgramCleanly) {
  platform.RequestQuit();
  // The unary plus turns each lambda into a plain function pointer, giving the list one element
  // type. That works only without captures, hence ProgramWorld() in place of the fixture's world.
  for (auto run : {+[] { AskKeepCandidate(); }, +[] { GenerateWorld(ProgramWorld()); }}) {
    try {
      run();
      FAIL() << "no exit";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 0);
    }
  }
  for (int n = 1; n <= kMaxBugs; ++n) ASSERT_FALSE(BugLive(world, n)) << "no world was made";
}

using NewWorld = WorldGenTest;

TEST_F(NewWorld, EmptiesEverySlotWithTwoDrawsEach) {
  world.Bugs[1].age = 1234;
  world.Bugs[1].hp = 9;
  world.Bugs[1].x = 500;
  world.BugExt[1].genes = 0x1234;
  SeedRandomWith(world.Rng, 3);
  int heading[3], tint[3];
  // Repeats the expected draws, heading before tint and starting at slot 1. A draw for slot 0 or a
  // swapped order would shift every later value.
  for (int n = 1; n <= 2; ++n) {
    heading[n] = RandomInt(world, 8);
    tint[n] = 64 + 3 * RandomInt(world, 64);
  }
  SeedRandomWith(world.Rng, 3);
  EmptyBugSlots(world);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(world.Bugs[n].heading, heading[n]);
    EXPECT_EQ(world.Bugs[n].tint, tint[n]);
  }
  EXPECT_EQ(world.Bugs[1].hp, 0);
  EXPECT_EQ(world.Bugs[1].x, 0);
  const int32_t age = world.Bugs[1].age;  // a packed field: copy before comparing
  EXPECT_EQ(age, 1234) << "age is not touched";
  EXPECT_EQ(world.BugExt[1].genes, 0x1234) << "BugExt is not touched";
  for (int n = 1; n <= kMaxBugs; ++n) ASSERT_EQ((world.Bugs[n].tint - 64) % 3, 0);
}

TEST_F(NewWorld, AcceptedWorldIsReadyToRun) {
  // Leftovers of an earlier world, planted so that the checks below show generation clearing them.
  world.TickCount = 999;
  world.Census.PopMax = 3000;
  world.Census.PopHistoryLog[4][10] = 77;
  world.Census.PopHistoryLinear[1][200] = 55;
  world.Config.minHerbPercent = 20;
  world.Config.incubation[2] = 500;
  for (int i = 0; i < kPaletteBytes; ++i) Gfx.DefaultPalette[i] = static_cast<uint8_t>(i % 64);

  platform.PushKey('n');  // refuse the first map offered; Enter takes the next
  SeedRandomWith(world.Rng, 2026);
  GenerateWorld(world);

  EXPECT_GE(WorldGen.Candidates, 2);
  EXPECT_EQ(platform.KeysWaiting(), 0u);
  EXPECT_EQ(world.TickCount, 0);
  EXPECT_EQ(world.Census.PopHistoryLog[4][10], 0);
  EXPECT_EQ(world.Census.PopHistoryLinear[1][200], 0);
  const SimConfig fresh = DefaultSimConfig();
  EXPECT_EQ(0, std::memcmp(&world.Config, &fresh, sizeof(SimConfig)));
  EXPECT_EQ(Gfx.WorkingPalette, Gfx.DefaultPalette);
  EXPECT_EQ(0, std::memcmp(platform.colourRegisters, Gfx.DefaultPalette.data(), kPaletteBytes));

  int water = 0;
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      const int level = TerrainAt(world, x, y);
      water += level == 0;
      ASSERT_EQ(world.FoodMap[CellIndexOf(x, y)], FoodCapacity(world, x, y)) << x << "," << y;
    }
  }
  // Recounts the water from the stored map with the flood's own rounding, so the two percentages
  // must agree exactly.
  const int percent = NearestHalfEven(water * 100, kCellCount);
  EXPECT_EQ(percent, WorldGen.WaterPercent);
  EXPECT_GE(percent, WorldGen.WaterTarget);
  EXPECT_LE(percent, 20);
  EXPECT_GE(WorldGen.WaterTarget, 5);
  EXPECT_LE(WorldGen.WaterTarget, 15);
  EXPECT_GE(world.SeaLevel, 2);
  EXPECT_LE(world.SeaLevel, 193);

  int live = 0;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (!BugLive(world, n)) continue;
    ++live;
    // Positions count 128 units to a cell, so x = 500 lies in cell 3.
    const int cx = world.Bugs[n].x / 128, cy = world.Bugs[n].y / 128;
    ASSERT_LE(cx, 125);
    ASSERT_LE(cy, 90);
    ASSERT_GT(TerrainAt(world, cx, cy), 0) << "bug " << n << " hatched in water";
    for (int g : {GeneSTR(world, n), GeneCON(world, n), GeneDEX(world, n), GeneINT(world, n),
                  GeneSPD(world, n), GeneVIS(world, n)}) {
      ASSERT_GE(g, 2);
      ASSERT_LE(g, 5);
    }
  }
  EXPECT_EQ(live, 500);
  EXPECT_EQ(world.Census.Population, 500);
}

TEST_F(NewWorld, SameSeedAndKeysGiveTheSameWorld) {
  SeedRandomWith(world.Rng, 77);
  GenerateWorld(world);
  std::vector<uint8_t> alt(world.AltMap, world.AltMap + kCellCount);
  std::vector<uint8_t> bugs(reinterpret_cast<uint8_t*>(world.Bugs),
                            reinterpret_cast<uint8_t*>(world.Bugs + kBugSlots));
  // EmptyBugSlots leaves age alone, so bytes of the first world could otherwise survive into the
  // comparison, which covers whole slots, empty ones included.
  ResetWorld(world);
  SeedRandomWith(world.Rng, 77);
  GenerateWorld(world);
  EXPECT_EQ(0, std::memcmp(alt.data(), world.AltMap, kCellCount));
  EXPECT_EQ(0, std::memcmp(bugs.data(), world.Bugs, bugs.size()));
}

}  // namespace
