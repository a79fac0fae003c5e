// A headless machine with a populated simulation in memory and a private
// folder for the files the tests write.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/saved_simulation.h"
#include "platform/headless/headless_platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "sim/simulation.h"
#include "support/file_contents.h"
#include "support/own_world.h"
#include "support/temp_dir.h"

using Bytes = std::vector<uint8_t>;

// Replaces the whole file: truncation drops the old content first, so a shorter array leaves no
// tail of a longer one. Binary mode keeps the bytes as they are on every platform.
inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Starts at the highest byte and shifts down: {0x34, 0x12} with width 2 gives 0x12, then 0x1234.
// The width may be at most 4, and at + width must stay within the array, since the index is not
// checked. Signed values come back as their bit pattern, so a 2-byte -1 reads as 0xFFFF.
inline uint32_t LittleEndianAt(const Bytes& b, size_t at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// Where a block of a file written by this program starts.
constexpr size_t kBlockOffsets[7] = {330, 45330, 90330, 135330, 199346, 263362, 269506};
// Each offset above is the previous offset plus the previous size, for example 135330 + 64016 =
// 199346, so changing a size moves every later block. The two 64016-byte blocks hold 4001 records
// of 16 bytes, slot 0 included.
constexpr size_t kBlockSizes[7] = {45000, 45000, 45000, 64016, 64016, 6144, 256};

// The first byte at which two saved files differ, named by block, record and
// offset, or "" when they are equal.
inline std::string FirstDifference(const Bytes& a, const Bytes& b) {
  // Sizes must match before the loop, because it indexes both arrays with the range of the first.
  if (a.size() != b.size())
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // This label stands for a byte in none of the seven ranges, which includes bytes from 269762
    // on, behind the last of them.
    std::string where = "header, byte " + std::to_string(i);
    for (int k = 0; k < 7; ++k) {
      if (i >= kBlockOffsets[k] && i < kBlockOffsets[k] + kBlockSizes[k]) {
        const size_t off = i - kBlockOffsets[k];
        where = std::string(kSavedBlockNames[k]) + " offset " + std::to_string(off);
        // Records are 16 bytes, so offset 85 lies in slot 5.
        if (k == 3 || k == 4) where += " (slot " + std::to_string(off / 16) + ")";
      }
    }
    return where;
  }
  return "";
}

// Every value a loader must keep in range, checked over the whole state.
inline std::string StateProblem(World& world, SavedView& view) {
  // The checks run in order and the first one that fails is returned, so a state with several
  // problems reports only one of them.
  if (view.TrackedBug < 0 || view.TrackedBug > kMaxBugs) return "tracked bug";
  if (view.ViewMode > 2 || view.WatchTimeScale > 1) return "view mode";
  int live = 0;
  for (int n = 0; n < kBugSlots; ++n) {
    const BugRec& b = world.Bugs[n];
    const BugExtRec& e = world.BugExt[n];
    // Links are checked in all slots, dead ones and slot 0 included. The chain walk below depends
    // on this: it follows chainNext as an index without checking its range again.
    for (int link : {int{e.target}, int{e.chainPrev}, int{e.chainNext}})
      if (link < 0 || link > kMaxBugs) return "link of slot " + std::to_string(n);
    if (b.heading > 7 || e.action > 6 || e.visGene > 7) return "code of slot " + std::to_string(n);
    // Slot 0 and slots with zero hp are not live bugs, so their position and energy may hold
    // anything.
    if (n == 0 || b.hp == 0) continue;
    ++live;
    if (b.x < kMinPos || b.x > kMaxPosX || b.y < kMinPos || b.y > kMaxPosY)
      return "position of bug " + std::to_string(n);
    if (b.hp > MaxHp(world, n) || b.energy < 0 || b.energy > MaxEnergy(world, n))
      return "hp or energy of bug " + std::to_string(n);
  }
  // Every chain is finite, holds only live bugs of its own cell, and together
  // they hold every live bug once.
  int chained = 0;
  for (int cx = 0; cx < kWorldWidth; ++cx) {
    for (int cy = 0; cy < kWorldHeight; ++cy) {
      // Zero is both the end of a chain and the back link of its first bug, so the head must have
      // chainPrev 0.
      int previous = 0;
      // The step count ends the walk if the links form a loop.
      for (int n = CellHead(world, cx, cy), steps = 0; n != 0; n = world.BugExt[n].chainNext) {
        if (++steps > kMaxBugs || !BugLive(world, n)) return "chain of cell " + std::to_string(cx);
        // A cell is 128 position units wide, so x = 300 belongs to column 2.
        if (world.Bugs[n].x / 128 != cx || world.Bugs[n].y / 128 != cy) return "bug in wrong chain";
        // With one back link per bug, no bug can be reached from two predecessors. That rules out
        // duplicates, so comparing the totals at the end is enough to find a live bug that is in
        // no chain.
        if (world.BugExt[n].chainPrev != previous) return "broken back link";
        previous = n;
        ++chained;
      }
    }
  }
  if (chained != live)
    return "chains hold " + std::to_string(chained) + " of " + std::to_string(live) + " bugs";
  const SimConfig& c = world.Config;
  // The accepted ranges are 4 to 75, 1 to 15 and 10 to 500, ends included, for each of the four
  // entries.
  for (int d = 0; d < 4; ++d)
    if (c.lifespanRange[d] < 4 || c.lifespanRange[d] > 75 || c.lifespanMin[d] < 1 ||
        c.lifespanMin[d] > 15 || c.incubation[d] < 10 || c.incubation[d] > 500)
      return "parameters";
  return "";
}

// GoogleTest builds a new object for each test, so no test sees another's world or folder. The
// usual sequence is Populate, SaveBytes, ForgetEverything, then a load and a comparison.
class SavedSimulationTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    view = SavedView{};
    ResetWorld(world);
    ResetSavedSimulationState();
    folder = MakeTempDir("larvium-saved-").string();
    // A fatal failure here keeps the test body from running, which would otherwise write to a path
    // at the root of the file system.
    ASSERT_FALSE(folder.empty());
    path = folder + "/Larvium.SIM";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A running world: terrain, food, 600 live bugs with chains, a few dead
  // slots, and every saved field of the state away from its start value.
  void Populate(uint64_t seed) {
    // The seed fixes all random values below. Adding, removing or reordering a draw shifts every
    // later one.
    SeedRandomWith(world.Rng, seed);
    for (int i = 0; i < kCellCount; ++i) {
      // The shift leaves the low four bits clear: a draw of 9 is stored as 144.
      world.AltMap[i] = static_cast<uint8_t>(RandomInt(world, 16) << 4);
      world.FoodMap[i] = static_cast<uint8_t>(RandomInt(world, 256));
    }
    for (int n = 1; n <= 700; ++n) {
      BugRec& b = world.Bugs[n];
      BugExtRec& e = world.BugExt[n];
      e.genes = static_cast<uint16_t>(RandomInt(world, 65536));
      e.visGene = static_cast<uint16_t>(RandomInt(world, 8));
      e.traits = static_cast<uint16_t>(RandomInt(world, 65536));
      e.target = static_cast<int16_t>(RandomInt(world, kMaxBugs + 1));
      e.action = static_cast<uint8_t>(RandomInt(world, 7));
      e.eggs = static_cast<uint8_t>(RandomInt(world, 256));
      b.x = static_cast<uint16_t>(kMinPos + RandomInt(world, kMaxPosX - kMinPos + 1));
      b.y = static_cast<uint16_t>(kMinPos + RandomInt(world, kMaxPosY - kMinPos + 1));
      b.age = RandomInt(world, 1 << 30);
      b.tint = static_cast<uint8_t>(RandomInt(world, 256));
      b.heading = static_cast<uint8_t>(RandomInt(world, 8));
      // Slots 1 to 600 get at least 1 hp and are live. Slots 601 to 700 get 0 but keep their other
      // random fields, so dead slots with leftover data are saved too.
      b.hp = n > 600 ? 0 : static_cast<uint8_t>(1 + RandomInt(world, MaxHp(world, n)));
      b.energy = static_cast<int16_t>(RandomInt(world, MaxEnergy(world, n) + 1));
    }
    // The loop writes positions and hp directly, so the chains can be built only after it.
    RebuildCellIndex(world);
    // HasTheFixedLayout repeats many of the values below as literals, so a change here needs the
    // same change in its table.
    world.SeaLevel = 37;
    view.TrackedBug = 123;
    view.ViewX = 1234;
    view.ViewY = 2345;
    view.LocatorCellX = 38;
    view.LocatorCellY = 73;
    world.TickCount = 987654;
    view.TimingControl = false;
    view.GraphicsOn = true;
    view.ViewMode = 2;
    view.WatchTimeScale = 1;
    world.BugTickCount = 54321;
    // The four group counts below add up to this: 60 + 500 + 30 + 10 = 600, the number of live
    // slots above.
    world.Census.Population = 600;
    world.Census.PopMax = 1500;
    world.Census.PopCarn = 60;
    world.Census.PopHerb = 500;
    world.Census.PopOmni = 30;
    world.Census.PopAbno = 10;
    for (int d = 0; d < 4; ++d) world.Census.LifespanLimit[d] = 20000 + 1024 * d;
    // Gives -1, 10, 21, 32, 43 and 54, so a negative value is saved as well.
    for (int i = 0; i < 6; ++i) world.Census.ShownCounts[i] = static_cast<int16_t>(i * 11 - 1);
    world.Census.LastCensusTick = 987653;
    world.Config.minHerbPercent = 7;
    world.Config.minCarnPercent = 3;
    // These values stay inside the ranges StateProblem accepts, so a load has no reason to repair
    // them.
    for (int d = 0; d < 4; ++d) {
      world.Config.lifespanRange[d] = static_cast<int16_t>(10 + d);
      world.Config.lifespanMin[d] = static_cast<int16_t>(2 + d);
      world.Config.incubation[d] = static_cast<int16_t>(120 + 10 * d);
    }
    for (int s = 0; s < kHistorySeries; ++s) {
      for (int q = 0; q < kHistorySamples; ++q) {
        world.Census.PopHistoryLog[s][q] = static_cast<uint16_t>(RandomInt(world, 4001));
        world.Census.PopHistoryLinear[s][q] = static_cast<uint16_t>(RandomInt(world, 4001));
      }
    }
  }

  Bytes SaveBytes() {
    std::string error;
    // A function that returns a value cannot use ASSERT_TRUE, so after a failed save the test goes
    // on with whatever file is at the path.
    EXPECT_TRUE(SaveSimulationAs(world, view, path, &error)) << error;
    return ReadFileBytes(path);
  }

  // Clears the whole simulation, as a fresh start-up has it.
  void ForgetEverything() {
    // The file on disk stays, so saved values seen after a later load must have come from it.
    view = SavedView{};
    ResetWorld(world);
    ResetSavedSimulationState();
  }

  HeadlessPlatform platform;
  OwnWorld ownWorld;
  // Members are initialised in declaration order, so ownWorld has to stay above this reference
  // into its store.
  World& world = *ownWorld.store;
  SavedView view;
  std::string folder;
  std::string path;
};
